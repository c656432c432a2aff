// Zandrel Tessaly - GPL-3.0-or-later
// The main program.  For now it starts its core: the program log, the
// machine settings and the user's preference file, and says what it did.

#include <cstdio>
#include <ctime>
#include <string>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "platform/core/convert.h"
#include "platform/core/roots.h"

int main(int argc, char** argv) {
  LexicalModule::InstallErrorReporter();
  app::ResetProgramLog();
  app::InitDefaultPaths();

  const std::string userKey = varModule::SettingsKey("User");
  app::DebugMessagesOn =
      zt::vb::ParseBool(varModule::GetRegistrySetting(userKey, "DebugMessagesOn", false))
          .value_or(false);

  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%x", std::localtime(&now));
  OCR::WriteLogLine(std::string("Date: ") + date + " Zandrel Tessaly " + commandLine);

  std::printf("Zandrel Tessaly started its core.\n");
  std::printf("  program log:       %s\n", LexicalModule::GetLogFilePath().c_str());
  std::printf("  machine settings:  %s/registry.db (%s)\n", zt::roots::MachineDir().c_str(),
              varModule::IsRestrictedUser() ? "read-only for this account" : "writable");
  std::printf("  user settings:     %s/registry.db\n", zt::roots::ConfigDir().c_str());
  std::printf("  preference file:   %s\n",
              PrefFileModule::PrefFilePathForUser(app::CurrentUserName, false).c_str());
  std::printf("  debug messages:    %s\n", app::DebugMessagesOn ? "on" : "off");
  std::printf("The windows of the program are not built yet; it ends here.\n");
  return 0;
}
