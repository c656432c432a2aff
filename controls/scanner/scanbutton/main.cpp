// Zandrel Tessaly - GPL-3.0-or-later
// zt-scanbutton <program name> <program path>: what a scanner-button
// daemon, run as the user, runs.  It hands the button's launch to the
// running program of that name, or starts the program (which reads the
// same environment) when none takes it; never as root.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "controls/scanner/stiinterface.h"
#include "platform/core/errors.h"
#include "platform/shell/launch.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zt-scanbutton <program name> <program path>\n");
    return 2;
  }
  const std::string appName = argv[1], appPath = argv[2];
  zt::SetReporter([](bool ok, std::string_view text) {
    if (!ok) std::fprintf(stderr, "zt-scanbutton: %.*s: %s\n", static_cast<int>(text.size()),
                          text.data(), zt::PendingError().description.c_str());
  });
  return zt::GuardValue("zt-scanbutton", 1, [&] {
    capturon::CSTIInterface sti;
    std::string device;
    const capturon::LaunchType type = sti.GetSTILaunchInformation(device);
    if (type == capturon::kNotSTI) {
      std::fprintf(stderr, "zt-scanbutton: not started for a scanner button\n");
      return 2;
    }
    const auto apps = sti.GetRunningApplications();
    for (std::size_t i = 0; i < apps.size(); ++i)
      if (apps[i] == appName && sti.SendLaunchInformationToReceiver(type, static_cast<int32_t>(i)))
        return 0;
    // Nobody took it: the program starts and reads the launch itself, with
    // the rights of whoever runs this.  The daemon runs as the user whose
    // program it starts; as root it would start whatever the user's own
    // action file names with root's rights.
    if (::geteuid() == 0 || ::getuid() == 0) {
      std::fprintf(stderr, "zt-scanbutton: starts no program as root: run the button daemon as "
                           "the user whose program it starts\n");
      return 2;
    }
    if (appPath.empty() || appPath.front() != '/') {
      std::fprintf(stderr, "zt-scanbutton: the program path must be absolute\n");
      return 2;
    }
    const zt::shell::StartResult started = zt::shell::StartProgram({appPath});
    if (!started.Started()) {
      std::fprintf(stderr, "zt-scanbutton: cannot start %s: %s\n", appPath.c_str(),
                   started.error.c_str());
      return 1;
    }
    return 0;
  });
}
