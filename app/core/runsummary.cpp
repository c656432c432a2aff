// Zandrel Tessaly - GPL-3.0-or-later
// What the program says on its own output at the start and the end of a
// run.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/startup.h"

namespace varModule {

// Serves the terminal at both ends of a run: it collects the arguments after the program name, or
// prints the help and tells the caller to stop, and later prints what became of the start. The
// second part reads app::Outcome, app::Paths and app::CommandLine, so it has to come after
// varModule::Main has set them. Each outcome but kRunning gets one line; kRunning gets the full
// list of folders and names.
bool TakeProgramArguments(int argc, char** argv, std::vector<std::string>& args) {
  for (int i = 1; i < argc; ++i) {
    // Matched whole and at any place, even after a switch that expects a value. Arguments before
    // it are already in args when false is returned.
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(CommandLineHelp().c_str(), stdout);
      return false;
    }
    args.emplace_back(argv[i]);
  }
  return true;
}

// rc is printed for kNotStarted alone; the other outcomes explain themselves.
void SayWhatHappened(int rc) {
  const auto& p = app::Paths;
  switch (app::Outcome) {
    case app::StartupOutcome::kHandedOver:
      std::printf("Zandrel Tessaly is running already; the request was handed over to it.\n");
      return;
    case app::StartupOutcome::kFolderRefused:
      std::printf("No document folder was chosen; Zandrel Tessaly ends.\n");
      return;
    case app::StartupOutcome::kLogonRefused:
      std::printf("No program user was logged on; Zandrel Tessaly ends.\n");
      return;
    case app::StartupOutcome::kInstallRun:
      std::printf("The install run is done.\n");
      return;
    case app::StartupOutcome::kNoProgramData:
      std::printf("The program data of Zandrel Tessaly is missing; it ends.\n");
      return;
    case app::StartupOutcome::kNoDocumentFolder:
      std::printf("The account has no folder for its documents (%s); Zandrel Tessaly ends.\n",
                  p.UsersRoot.c_str());
      return;
    case app::StartupOutcome::kNotStarted:
      std::printf("Zandrel Tessaly did not start (%d).\n", rc);
      return;
    // The one case that leaves the switch and reaches the report below. A new outcome without a
    // case of its own would be reported as started.
    case app::StartupOutcome::kRunning:
      break;
  }
  std::printf("Zandrel Tessaly started: %s %s\n", app::VersionDisplayText.c_str(),
              app::BuildDetailsText.c_str());
  std::printf("  folder layout:     %s\n", app::SharedFolderLayout ? "shared" : "per account");
  std::printf("  program user:      %s\n", app::CurrentUserName.c_str());
  std::printf("  documents:         %s\n", p.UserDocumentFolder.c_str());
  std::printf("  user data:         %s\n", p.UserDataFolder.c_str());
  std::printf("  program log:       %s\n", LexicalModule::GetLogFilePath().c_str());
  std::printf("  program data:      %s\n", p.ProgramDataFolder.c_str());
  if (!app::CommandLine.InFile.empty()) {
    std::printf("  file to open:      %s\n", app::CommandLine.InFile.c_str());
  }
}

}  // namespace varModule
