// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/linksettings.h"

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "outside/browserlink/hostrelay.h"
#include "platform/gdi/palette.h"

namespace browserlink {

bool LinkSettings::ShuttingDown() { return app::ProgramClosing; }

int16_t LinkSettings::MessageBox(const std::string& text, int16_t buttons, int16_t icon) {
  std::string prompt;
  return dialogs_.ZNDLBox(text, &prompt, buttons, icon);
}

void LinkSettings::WriteLogLine(const std::string& text) { OCR::WriteLogLine(text); }
std::string LinkSettings::UserName() { return app::CurrentUserName; }
int32_t LinkSettings::UILanguage() { return app::InterfaceLanguageId; }
uint32_t LinkSettings::ColorNumberToRGB(int16_t number) { return zt::gdi::ColourOfNumber(number); }
bool LinkSettings::ReadAltText() { return app::Settings.ReadAltText; }
bool LinkSettings::AppBarOn() { return app::Settings.AppBar; }
std::string LinkSettings::Browser() { return app::Settings.Browser; }

// A fixed name, so that the add-on's host finds it with no setting.
std::string LinkSettings::ReaderLink() { return zt::browserlink::kProgramLink; }

// The settings hold 16-bit numbers; a port above 32767 is kept as its bits.
uint16_t LinkSettings::ReaderStartPort() { return static_cast<uint16_t>(app::Settings.ZndlReaderStartPort); }

int16_t LinkSettings::TextColorNumber() { return app::Settings.TextColorNumber; }
int16_t LinkSettings::BackgroundColorNumber() { return app::Settings.BackgroundColorNumber; }
int16_t LinkSettings::SelectionColorNumber() { return app::Settings.SelectionColorNumber; }
int16_t LinkSettings::ScrollModeCode() { return app::Settings.ScrollModeCode; }

std::string LinkSettings::FirefoxProfilePath() {
  return varModule::GetRegistrySettingQuiet(varModule::SettingsKey("Installed"), "FirefoxProfilePath", {}, true);
}

// The machine's own record of where Firefox is, read without writing a
// default back.
std::string LinkSettings::BrowserPathSetting() {
  return varModule::GetRegistrySettingQuiet(
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\firefox.exe", "", {}, true);
}

std::string LinkSettings::ProgramFolder() { return app::Paths.ProgramFolder; }
std::string LinkSettings::CommonFilesFolder() { return app::Paths.CommonFilesFolder; }

}  // namespace browserlink
