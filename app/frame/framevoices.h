// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMEVOICES_H
#define APP_FRAME_FRAMEVOICES_H

// The main frame's share of the voices' neighbours: its status bar and
// message box, the speed box and the reading-unit and reading-mode boxes,
// the Options dialog's speech test, the browser add-on's link, and reading
// aloud with the active document.  What the voices ask of the other parts
// (the reading engine's flag, scanning, the writing row's language, the
// dictionary menus, the app bar) and the reading's face the program adds;
// the face is asked for on each call, so these ports may be made before
// the reading.  While no frame is attached the frame's parts answer
// "none".  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/reading/voices/voicemoduleports.h"

namespace Reading {
class FrameReading;
}
namespace app {
class Documents;
class Modes;
}  // namespace app

namespace mainframe {

class FrameSide;

class FrameVoicePorts : public vocalonModule::VoiceModulePorts {
 public:
  // All outlive this object; docs is the open-documents table.
  FrameVoicePorts(app::Documents& docs, FrameSide& side, app::Modes& modes)
      : docs_(docs), side_(side), modes_(modes) {}

  void SetStatusText(const std::string& text) final;
  int16_t MessageBox(const std::string& text, int buttons, int icon, bool noSpeech) final;
  std::string WpmText() final;
  void SetWpmText(const std::string& text) final;
  std::vector<std::string> ReadByItems() final;
  std::string ReadByText() final;
  void SelectReadBy(int position) final;
  std::vector<std::string> ReadModeItems() final;
  void SelectReadMode(int position) final;
  bool IsReading() final;
  bool ReadingActive() final;
  void StopReadingIfActive() final;
  int32_t ActiveDocTag() final;
  std::string LocalPronFile(int32_t docTag) final;
  bool SpeechTestRunning() final;
  bool BrowserAddOn() final;
  void SendToBrowser(int32_t docTag, const std::string& text) final;

 protected:
  FrameSide& Side() { return side_; }
  // Reading aloud with the active document.
  virtual Reading::FrameReading& ReadingFace() = 0;

 private:
  app::Documents& docs_;
  FrameSide& side_;
  app::Modes& modes_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMEVOICES_H
