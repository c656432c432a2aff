// Zandrel Tessaly - GPL-3.0-or-later
// The router program: started by the virtual printer's backend to take a
// user's printout, or by the user to install and configure it.
#include <string>
#include <vector>

#include "platform/core/eventloop.h"
#include "router/routerdesktop.h"
#include "router/routerprogram.h"

int main(int argc, char** argv) {
  // The main thread is the program's UI thread, windows or not: its loop
  // takes the receiver's records and the idle timer.
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int rc = router::RunRouter(args, router::Desktop());
  zt::EventLoop::InstallUi(nullptr);
  return rc;
}
