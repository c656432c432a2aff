// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICEMODULEPORTS_H
#define APP_READING_VOICES_VOICEMODULEPORTS_H

// What the voices and speech services ask of the rest of the program: the
// main frame's speed boxes, reading combo boxes and Select Dictionary
// menu, the document windows, the Options dialog's speech test and the
// browser add-on, which the frame's share answers
// (app/frame/framevoices.h); the tests' null object answers "none".  The
// parts made after the voices (reading aloud, scanning, the writing row's
// language box, the app bar, the classroom server's usage log) come as
// VoiceParts, each answered by its owner.

#include <cstdint>
#include <string>
#include <vector>

#include "app/modes/statefacts.h"
#include "app/online/browserlink/webface.h"

namespace app {
class LanguageControl;
class UserPorts;
}  // namespace app

namespace vocalonModule {

class VoiceModulePorts {
 public:
  virtual ~VoiceModulePorts() = default;

  // Main frame.
  virtual void SetStatusText(const std::string& text) = 0;
  // The program's message box (app::Dialogs::ZNDLBox): the button pressed.
  virtual int16_t MessageBox(const std::string& text, int buttons, int icon, bool noSpeech) = 0;
  // The words-per-minute box (frmMDI.txtWPM); both boxes are written.
  virtual std::string WpmText() = 0;
  virtual void SetWpmText(const std::string& text) = 0;
  // The reading-unit and reading-mode boxes: their items in order, what
  // the reading-unit box shows, and selecting a position in both copies.
  virtual std::vector<std::string> ReadByItems() = 0;
  virtual std::string ReadByText() = 0;
  virtual void SelectReadBy(int position) = 0;
  virtual std::vector<std::string> ReadModeItems() = 0;
  virtual void SelectReadMode(int position) = 0;
  // The active document (0: none) and its own pronunciation list ("" none).
  virtual int32_t ActiveDocTag() = 0;
  virtual std::string LocalPronFile(int32_t docTag) = 0;
  // The Select Dictionary menu follows the reading language.
  virtual void DictionaryMenusFollow(int32_t language) = 0;

  // Options dialog: its Test Speech button speaks a sample.
  virtual bool SpeechTestRunning() = 0;
  // Browser add-on: whether the program works with it, and a text sent
  // on the active document's link.
  virtual bool BrowserAddOn() = 0;
  virtual void SendToBrowser(int32_t docTag, const std::string& text) = 0;
};

// Reading aloud as its voices see it (the reading engine answers).
class VoiceReading {
 public:
  virtual ~VoiceReading() = default;
  virtual bool IsReading() = 0;
  // The documents' reading runs.
  virtual bool DocumentReading() = 0;
  virtual void StopReadingIfActive() = 0;
  // Clears the flag that the reading engine's speech runs.
  virtual void ClearReadingActive() = 0;
  // A text of reading's route reached a voice: reading's speech has not
  // stopped until that text's end comes back.
  virtual void ReadingSpeechHandedOn() = 0;
};

// Scanning (the recognition answers): re-arms the warning that scanning
// and reading languages differ; the scan language follows the reading
// language.
class VoiceScanning {
 public:
  virtual ~VoiceScanning() = default;
  virtual void RearmScanLanguageWarning() = 0;
  virtual void ChangeScanLanguage(const std::string& languageName) = 0;
};

// The floating app bar: its news pair and its speed range (the browser
// link's own).
using VoiceAppBar = browserlink::AppBarNotices;

// The voices' neighbours made after them, handed in by the program once
// each is made; one still null is not asked (a test's program without it,
// or the program while it is being made).
struct VoiceParts {
  VoiceReading* reading = nullptr;
  VoiceScanning* scanning = nullptr;
  // The active document's language box follows the reading language.
  app::LanguageControl* language = nullptr;
  VoiceAppBar* appBar = nullptr;
  // The classroom server's usage log (a speed or reading mode chosen).
  app::UserPorts* users = nullptr;
};

// The captions of the reading boxes.
const std::vector<std::string>& ReadByCaptions();
const std::vector<std::string>& ReadModeCaptions();

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_VOICEMODULEPORTS_H
