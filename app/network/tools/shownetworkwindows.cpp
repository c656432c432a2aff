// Zandrel Tessaly - GPL-3.0-or-later
// Shows the network windows to look at them: the "Connecting" window
// (--window connecting) or the network log-on window (--window logon, with
// a few network users listed); it closes after --seconds N (default 8).
// Nothing is connected: the log-on window's buttons only close it.  The
// settings it would write are those of a scratch root.
//
//   zt_network_show_windows [--window connecting|logon] [--seconds N]

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/network/frmnetsearch.h"
#include "app/network/frmnetworkusername.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/testroots.h"

int main(int argc, char** argv) {
  int seconds = 8;
  std::string window = "logon";
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--seconds" && i + 1 < argc)
      seconds = std::atoi(argv[++i]);
    else if (option == "--window" && i + 1 < argc)
      window = argv[++i];
  }
  const std::string scratch = zt::testing::MoveRootsToFreshFolder("zt-networkwindows-");
  if (scratch.empty()) return 1;
  zt::forms::Runtime::Start(argc, argv);
  try {
    frmNetSearch search("classroom-server.school.example");
    // Every name is taken, and logs on.
    struct : frmNetworkUserName::Procedures {
      bool LogOnToServer(const std::string&) override { return true; }
      bool ChangeNetUserName(const std::string&, const std::string&) override { return true; }
      void LogOffOfServer() override {}
      bool UserNameIsValid(std::string&) override { return true; }
    } none;
    frmNetworkUserName logon(none);
    zt::forms::Form& shown = window == "connecting" ? static_cast<zt::forms::Form&>(search) : logon;
    if (&shown == &logon) {
      logon.Load();
      for (const char* name : {"Amy", "Ben", "Student1"}) logon.comboUserName.AddItem(name);
    }
    shown.Show();
    auto& quit = shown.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
