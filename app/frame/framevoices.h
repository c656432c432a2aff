// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMEVOICES_H
#define APP_FRAME_FRAMEVOICES_H

// The main frame's share of the voices' neighbours: its status bar and
// message box, the speed box, the reading-unit and reading-mode boxes and
// the Select Dictionary menu, the Options dialog's speech test and the
// browser add-on's link.  What the voices ask of the other parts (reading
// aloud, scanning, the writing row's language, the app bar) those parts
// answer themselves (vocalonModule::VoiceParts).  While no frame is
// attached the frame's parts answer "none".  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/reading/voices/voicemoduleports.h"

namespace app {
class Documents;
class Modes;
}  // namespace app

namespace mainframe {

class FrameSide;

class FrameVoicePorts final : public vocalonModule::VoiceModulePorts {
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
  int32_t ActiveDocTag() final;
  std::string LocalPronFile(int32_t docTag) final;
  // The entries of the language's dictionaries shown, its chosen one
  // checked.
  void DictionaryMenusFollow(int32_t language) final;
  bool SpeechTestRunning() final;
  bool BrowserAddOn() final;
  void SendToBrowser(int32_t docTag, const std::string& text) final;

 private:
  app::Documents& docs_;
  FrameSide& side_;
  app::Modes& modes_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMEVOICES_H
