// Zandrel Tessaly - GPL-3.0-or-later
// The router program: started by the virtual printer's backend to take a
// user's printout, or by the user to install and configure it.
#include <string>
#include <vector>

#include "router/routerdesktop.h"
#include "router/routerprogram.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return router::RunRouter(args, router::Desktop());
}
