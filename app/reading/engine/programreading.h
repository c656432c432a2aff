// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_PROGRAMREADING_H
#define APP_READING_ENGINE_PROGRAMREADING_H

// The engine in the program: its speech through the program's speech
// services (the active voice at the reading priority, the pronunciation
// lists, the reading language), its documents over the document windows, the document window's
// read-aloud ports and the frame's face, all on one engine the program
// owns.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/extraction/extractionowners.h"
#include "app/network/networkports.h"
#include "app/online/browserlink/browserlinkports.h"
#include "app/reading/audioexport/audiocommands.h"
#include "app/reading/audioexport/audioexportports.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/listeditors/listeditorports.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/spelling/spellingports.h"
#include "app/wordref/wordrefports.h"

namespace app {
class BusyPointers;
class Documents;
class Modes;
class ReadingEvents;
}  // namespace app
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule
namespace TextBoxModule {
class TextWindows;
}  // namespace TextBoxModule

namespace Reading {

class HighlighterRuns;
class LanguageTags;
class ReadingEngine;
using LendingPorts = browserlink::LendingPorts;
class ReadingMagnifier;
class WindowDocuments;
class WindowPagePorts;

class ProgramReadingSpeech : public ReadingSpeech {
 public:
  // voices outlives this object.
  explicit ProgramReadingSpeech(vocalonModule::Voices& voices) : voices_(voices) {}
  void Speak(const std::string& text) override;
  void ShutUpAll() override;
  bool IsSpeaking() override;
  void SpeakText(const std::string& text) override;
  void SwitchSpeakerLanguage(int32_t language) override;
  std::string ChangePronunciation(const std::string& text) override;
  void SetVolume(int32_t percent) override;
  int32_t ReadingLanguage() override;
  bool SilentReading() override;

 private:
  vocalonModule::Voices& voices_;
};

// What spelling reads of the shown page: the reading text the engine
// builds and its virtual words.  Spell-as-you-type may mark the text not
// built; the next check then builds it afresh, reading's own state left
// as it is.
class SpellingText final : public Spelling::SpellingReading {
 public:
  explicit SpellingText(ReadingEngine& engine) : engine_(engine) {}
  void ReadingSetup() override;
  void SetupReadingString(int16_t doc) override;
  void SetupReadingStringQuick(int16_t doc) override;
  std::u32string ReadingText() override;
  bool ReadingTextValid(int16_t doc) override;
  void SetReadingStringBuilt(bool built) override;
  int32_t VirWordFromChar(int32_t offset) override;
  int32_t CharFromVirWord(int32_t word) override;
  void StopReadingIfActive() override;

 private:
  ReadingEngine& engine_;
  bool stale_ = false;
};

// The document window's calls into reading.
class DocWindowReading : public docwindow::WindowReadingPorts {
 public:
  explicit DocWindowReading(ReadingEngine& engine) : engine_(engine) {}
  bool IsReading() override;
  bool DocumentReading() override;
  bool SessionActive() override;
  void StopReading() override;
  void StopReadingAndClear() override;
  void StopReadingOnUserAction() override;
  void ResetReading() override;
  void ReadingSetup() override;
  void ResetReadingString(bool force) override;
  // The voice note reading stopped for has played.
  void ContinueAfterSound() override;
  void UpdateReadingAfterPaste() override;
  void ClearReadingSelections() override;
  void ReadingMouseDown(int16_t button, int32_t selLength) override;
  void ReadingMouseUp(int16_t button, int32_t selLength) override;
  void ReadOneWord() override;
  void StartReadingQuiet() override;
  void PageRecognised(int16_t doc) override;
  std::vector<int32_t> ParagraphEnds(int16_t doc) override;
  // The voice-command set follows the active window, and a closed one.
  void RefreshASRCommandSet() override;
  void UpdateCommandSetOnClose() override;
  // colour: a colour number.
  void HighlightImage(int16_t doc, int32_t start, int32_t length, int32_t colour,
                      int16_t listKind, int16_t scrollType, bool clearFirst) override;

 private:
  ReadingEngine& engine_;
};

// The frame's face over an engine; its stops are told to the observers.
// It is also reading as the classroom client, the mail commands and the
// list editors and their commands stop it, as web reading and the app bar
// run it, as audio export (which stops it too) and mail ask for the text
// of the page shown, as extraction stops it and makes its text again, and
// as its voices see it.
class EngineReading final : public FrameReading,
                            public Extraction::ExtractionReading,
                            public NetworkModule::NetworkReading,
                            public NetworkModule::MailReading,
                            public audioexport::AudioCommandReading,
                            public audioexport::ExportReading,
                            public listeditors::EditorReading,
                            public browserlink::LinkReading,
                            public LexicalModule::LookupReading,
                            public vocalonModule::VoiceReading,
                            public app::ReadingStart {
 public:
  EngineReading(ReadingEngine& engine, const std::vector<app::ReadingEvents*>& observers)
      : engine_(engine), observers_(observers) {}
  bool IsReading() override;
  bool DocumentReading() override;
  void StopReading() override;
  void StopReadingIfActive() override;
  void StopReadingNoSelect() override;
  void ResetReading() override;
  void ResetReadingString(bool clearImageSelection) override;
  void PauseOrResumeReadingCommand() override;
  void ReadPreviousUnit() override;
  void ReadNextUnit() override;
  void BookmarkEvent(int32_t mark) override;
  void SpeechStoppedEvent() override;
  void StartReading() override;
  // The teacher's reading lock allows reading.
  bool ReadingAllowed() override;
  // The reading string of the page shown, built afresh, and the page's own
  // part of it (before the mark that opens its secondary text).
  audioexport::PageReadingText ShownPageReadingText(int16_t doc) override;
  std::string ShownPageText(int16_t doc) override;
  // The voices: reading's speech ended (shut up) or handed on.
  void ClearReadingActive() override;
  void ReadingSpeechHandedOn() override;

 private:
  void TellStopped();
  ReadingEngine& engine_;
  const std::vector<app::ReadingEvents*>& observers_;
};

// The program's engine with its ports and faces.
// The mouse pointers of the program's windows while reading finds what to
// read: the text windows'.
using ReadingPointers = app::BusyPointers;

class ProgramReading {
 public:
  // The open-documents table, the neighbours that answer for bookmarks,
  // notes, voice notes, highlights, language tags and bubble notes, the
  // voices it speaks with, the mode state that shows it reading and the
  // windows' page view; they outlive the engine and are asked only once
  // the program is made.  magnifier may be null.  The lender of a text,
  // made later, is handed on to Documents().lending.
  // pointers: the windows whose mouse pointers show the hourglass while
  // reading starts (null where there are none, as in a part's tests);
  // voiceNotes: those played where reading stops for one, speechTest: the
  // Options dialog's, ended when the speech stops (null: none).
  ProgramReading(app::Documents& docs, ReadingAnnotations& neighbours,
                 HighlighterRuns& highlights, LanguageTags& languages,
                 ReadingBubbleNotes& bubbles, vocalonModule::Voices& voices, app::Modes& modes,
                 WindowPagePorts& page, ReadingMagnifier* magnifier,
                 ReadingPointers* pointers, ReadingVoiceNotes* voiceNotes = nullptr,
                 Options::SpeechTest* speechTest = nullptr);
  ~ProgramReading();
  ProgramReading(const ProgramReading&) = delete;
  ProgramReading& operator=(const ProgramReading&) = delete;

  ReadingEngine& Engine();
  // The engine's document port.
  WindowDocuments& Documents();
  docwindow::WindowReadingPorts& WindowReadingPorts();
  // What spelling reads of the shown page.
  Spelling::SpellingReading& SpellingReading();
  EngineReading& Face();
  // Those who read through the same voice hear the face's stops; each
  // outlives this object.
  void AddObserver(app::ReadingEvents* observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_PROGRAMREADING_H
