// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_LINKSETTINGS_H
#define APP_ONLINE_BROWSERLINK_LINKSETTINGS_H

// The link's view of the program: the program's flags, its message box
// and log, the user's settings and the machine's, the numbered colours.
// It keeps the application attached last (ActiveAppID).  UI thread only.

#include <cstdint>
#include <string>

#include "app/online/browserlink/browserlinkports.h"

namespace app {
class Dialogs;
}

namespace browserlink {

class LinkSettings final : public LinkFrame {
 public:
  // dialogs: the program's message box; outlives this object.
  explicit LinkSettings(app::Dialogs& dialogs) : dialogs_(dialogs) {}

  bool ShuttingDown() override;
  int32_t ActiveAppID() override { return activeApp_; }
  void SetActiveAppID(int32_t id) override { activeApp_ = id; }
  int16_t MessageBox(const std::string& text, int16_t buttons, int16_t icon) override;
  void WriteLogLine(const std::string& text) override;
  std::string UserName() override;
  int32_t UILanguage() override;
  uint32_t ColorNumberToRGB(int16_t number) override;
  bool ReadAltText() override;
  bool AppBarOn() override;
  std::string Browser() override;
  std::string ReaderLink() override;
  uint16_t ReaderStartPort() override;
  int16_t TextColorNumber() override;
  int16_t BackgroundColorNumber() override;
  int16_t SelectionColorNumber() override;
  int16_t ScrollModeCode() override;
  std::string FirefoxProfilePath() override;
  std::string BrowserPathSetting() override;
  std::string ProgramFolder() override;
  std::string CommonFilesFolder() override;

 private:
  app::Dialogs& dialogs_;
  int32_t activeApp_ = 0;
};

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINK_LINKSETTINGS_H
