// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTERPROGRAM_H
#define ROUTER_ROUTERPROGRAM_H

// The router program's command line:
//
//   -i                install: the backend's handler entry, and a default
//                     command when none is usable
//   -u                uninstall: remove the handler entry and the default
//                     command -i sets
//   -c                the handler entry, then the settings dialog
//   -r                receive a print job (the backend starts it so)
//   -cmd <command>    first, store the command as the machine's
//   -to <ms>          with -r: end when no document has started by then
//
// Switches start with "-" or "/" and are matched without regard to case.

#include <string>
#include <vector>

namespace zt {
class EventLoop;
}

namespace router {

class RouterDesktop;

// Runs the program for args (without the program's name); the exit code.
int RunRouter(const std::vector<std::string>& args, RouterDesktop& desktop,
              zt::EventLoop* loop = nullptr);

// The handler entry this program writes: its own path and " -r".
std::string HandlerCommandLine();

}  // namespace router

#endif  // ROUTER_ROUTERPROGRAM_H
