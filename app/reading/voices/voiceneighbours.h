// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICENEIGHBOURS_H
#define APP_READING_VOICES_VOICENEIGHBOURS_H

// What the voices and speech services ask of the rest of the program: the
// main frame's speed boxes and reading combo boxes, the reading engine, the
// document windows, the Options dialog's speech test, scanning, the text
// boxes' language control, the dictionary menus, the browser add-on and the
// app bar.  Every member does nothing, or answers "none"; the program gives
// its own to the voices (ProgramVoices).

#include <cstdint>
#include <string>
#include <vector>

namespace vocalonModule {

class VoiceNeighbours {
 public:
  virtual ~VoiceNeighbours() = default;

  // Main frame.
  virtual void SetStatusText(const std::string& /*text*/) {}
  // The program's message box (varModule::ZNDLBox): the button pressed.
  virtual int16_t MessageBox(const std::string& text, int buttons, int icon, bool noSpeech);
  // The words-per-minute box (frmMDI.txtWPM); both boxes are written.
  virtual std::string WpmText() { return {}; }
  virtual void SetWpmText(const std::string& /*text*/) {}
  // The reading-unit and reading-mode boxes: their items in order, what
  // the reading-unit box shows, and selecting a position in both copies.
  virtual std::vector<std::string> ReadByItems();
  virtual std::string ReadByText();
  virtual void SelectReadBy(int /*position*/) {}
  virtual std::vector<std::string> ReadModeItems();
  virtual void SelectReadMode(int /*position*/) {}

  // Reading engine.
  virtual bool IsReading();
  // Clears the flag that the reading engine's speech runs.
  virtual void ClearReadingActive() {}
  virtual void StopReadingIfActive() {}
  virtual bool ReadingActive() { return false; }
  // The active document (0: none) and its own pronunciation list ("" none).
  virtual int32_t ActiveDocTag() { return 0; }
  virtual std::string LocalPronFile(int32_t /*docTag*/) { return {}; }

  // Options dialog: its Test Speech button speaks a sample.
  virtual bool SpeechTestRunning() { return false; }
  // Scanning: re-arms the warning that scanning and reading languages
  // differ; the scan language follows the reading language.
  virtual void RearmScanLanguageWarning() {}
  virtual void ChangeScanLanguage(const std::string& /*languageName*/) {}
  // Text editing: the active document's language control.
  virtual void UpdateLanguageControl() {}
  // Dictionary: its menus follow the reading language.
  virtual void DictionaryMenusFollow(int32_t /*language*/) {}

  // Browser add-on: whether the program works with it, and a text sent
  // on the active document's link.
  virtual bool BrowserAddOn() { return false; }
  virtual void SendToBrowser(int32_t /*docTag*/, const std::string& /*text*/) {}
  // App bar: the current speed and the speed range.
  virtual void AppBarSpeed(int32_t /*wordsPerMinute*/) {}
  virtual void AppBarSpeedRange(int32_t /*minimum*/, int32_t /*maximum*/) {}
};

// The neighbours the program's voices were given; while there are no
// voices, the ones that answer "none".
VoiceNeighbours& Neighbours();

// The captions of the reading boxes.
const std::vector<std::string>& ReadByCaptions();
const std::vector<std::string>& ReadModeCaptions();

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_VOICENEIGHBOURS_H
