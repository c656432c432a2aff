// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_LISTEDITORS_H
#define APP_READING_LISTEDITORS_LISTEDITORS_H

// The pronunciation and correction list editors: the two commands that
// open them, and what the editors keep for the program's run.
//
//   ListEditors editors(ports);          // composition root
//   editors.EditPronunciation();         // "mnuEditPronounce"
//   editors.EditCorrections();           // "mnuEditCorrections"
//   // the speech control's end of a "Test All" utterance:
//   editors.SpeechStopped();
//
// UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/speaker.h"
#include "app/reading/audioexport/audiocommands.h"
#include "app/reading/listeditors/listeditorports.h"

namespace listeditors {

class frmPronounce;

class ListEditors final : public audioexport::FrameListEditors, public app::SpeechListener {
 public:
  explicit ListEditors(ListEditorPorts ports);

  // Each stops reading aloud, saves and reopens its list (so the editor
  // starts from the list as stored) and shows its dialog modally.
  void EditPronunciation() override;
  void EditCorrections() override;
  // While "Test All" runs, the pronunciations editor goes on with the next
  // entry, 100 ms after the last one was spoken; other speech is not its.
  // The test's utterances carry no marks.
  void SpeechStopped() override;
  void Bookmark(int32_t mark) override;

  const ListEditorPorts& Ports() const { return ports_; }

  // Set while "Test All" runs.
  bool PronunciationTestRunning = false;
  void SetPronunciationTestRunning(bool running);
  // Speaks a plain text in the active voice; while "Test All" runs, as the
  // test, whose end of an utterance comes back here.
  void Speak(const std::string& text);
  // The state of "Test every word", unchecked at start.
  bool TestEveryWord = false;
  // The word "New Pronunciation" hands to "Pronunciations".
  std::string HandedWord;
  // The pronunciations editor while it is open.
  frmPronounce* OpenPronounce = nullptr;

 private:
  ListEditorPorts ports_;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_LISTEDITORS_H
