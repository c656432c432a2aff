// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/programmain.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/startup.h"
#include "app/core/users.h"
#include "app/mainframe/startupwindows.h"
#include "controls/speech/engines/audiofile/audiofileengine.h"
#include "controls/speech/engines/dispatcher/speechdispatcherengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/engines/hardware/hardwareengines.h"

namespace {

// Collects the arguments, installs the error reporter, the speech engines and the start-up
// windows, runs varModule::Main and then prints how the start ended. RunProgram passes Main's
// result both to SayWhatHappened and back to its caller. The wording follows app::Outcome, not the
// result code, which is printed for kNotStarted alone. Each outcome but kRunning prints one line
// and returns; kRunning leaves the switch and goes on to the list of folders, user and log.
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
    case app::StartupOutcome::kNotStarted:
      std::printf("Zandrel Tessaly did not start (%d).\n", rc);
      return;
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
  if (!app::App().Windows().HasMainFrame()) {
    std::printf("The main window is not built yet; the program ends here.\n");
  }
}

}  // namespace

namespace mainframe {

int RunProgram(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's own name. A "--help" in any position returns 0 before
  // the reporter, engines or windows are set up, and arguments gathered before it are dropped. The
  // comparison minds case, so "--Help" is passed on to Main.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(varModule::CommandLineHelp().c_str(), stdout);
      return 0;
    }
    args.emplace_back(argv[i]);
  }
  // Installed first, so that it is in place while the engines register and the start-up runs.
  LexicalModule::InstallErrorReporter();
  // The speech control's engines: espeak-ng, recorded voices, the
  // synthesizers on serial ports and in loadable libraries, and the
  // desktop's speech service.
  vocalon::RegisterEspeakEngine();
  vocalon::RegisterAudioFileEngine();
  vocalon::RegisterHardwareEngines();
  vocalon::RegisterSpeechDispatcherEngine();
  // Gets the raw argc and argv, program name included, whereas Main gets the list without it.
  InstallStartupWindows(argc, argv);
  const int rc = varModule::Main(args);
  SayWhatHappened(rc);
  return rc;
}

}  // namespace mainframe
