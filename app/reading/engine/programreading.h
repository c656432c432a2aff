// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_PROGRAMREADING_H
#define APP_READING_ENGINE_PROGRAMREADING_H

// The engine in the program: its speech through the program's speech
// services (the active voice at the reading priority, the pronunciation
// lists, the reading language, the SpeechStopped flag the frame's routing
// sets), and the document window's read-aloud seam filled from it.

#include <cstdint>
#include <string>

#include "app/docwindow/docwindowseams.h"
#include "app/reading/engine/readingports.h"

namespace Reading {

class ProgramReadingSpeech : public ReadingSpeech {
 public:
  void Speak(const std::string& text) override;
  void ShutUpAll() override;
  bool IsSpeaking() override;
  void SpeakText(const std::string& text) override;
  void SwitchSpeakerLanguage(int32_t language) override;
  std::string ChangePronunciation(const std::string& text) override;
  void SetVolume(int32_t percent) override;
  int32_t ReadingLanguage() override;
  bool SilentReading() override;
  bool SpeechStopped() override;
  void SetSpeechStopped(bool stopped) override;
};

// The document window's calls into reading, on the installed engine.
class DocWindowReading : public docwindow::ReadingSeam {
 public:
  bool IsReading() override;
  bool DocumentReading() override;
  bool SessionActive() override;
  void StopReading() override;
  void StopReadingAndClear() override;
  void StopReadingOnUserAction() override;
  void ResetReading() override;
  void ResetReadingString(bool force) override;
  void ClearReadingSelections() override;
  void ReadingMouseDown(int16_t button, int32_t selLength) override;
  void ReadingMouseUp(int16_t button, int32_t selLength) override;
  void ReadOneWord() override;
  // colour: a colour number.
  void HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour,
                      int16_t listKind, int16_t scrollType, bool clearFirst) override;
};

class WindowDocuments;

// Makes the program's engine once, over the document windows and the
// program's speech services, installs it with the window's seam and the
// frame's workers, and gives its document port (whose page-word and
// annotation hooks the page view fills).
WindowDocuments& InstallProgramReading();

// Gives the speech services the main frame's boxes and status bar; may run
// before the frame exists.
void InstallFrameNeighbours();

}  // namespace Reading

#endif  // APP_READING_ENGINE_PROGRAMREADING_H
