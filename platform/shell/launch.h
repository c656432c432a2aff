// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_LAUNCH_H
#define PLATFORM_SHELL_LAUNCH_H

// Starting a program the user goes on using (a help viewer, the desktop's
// program for a file) without waiting for it: an argument list, never a
// shell; a process group of its own, so it outlives nothing of ours but is
// not killed with us either; standard input from /dev/null.  A program
// that has ended is reaped by the next start (or ReapStartedPrograms), so
// no waiting ever blocks.

#include <sys/types.h>
#include <string>
#include <vector>

namespace zt::shell {

struct StartResult {
  pid_t pid = -1;     // the started program; -1 when it did not start
  std::string error;  // why not, in words
  bool Started() const { return pid > 0; }
};

struct StartOptions {
  // A session of its own, with no controlling terminal, in place of a
  // process group, and standard streams of its own (/dev/null): for a
  // program that must outlive a short-lived starter (the router's viewer)
  // and its terminal, and that holds none of the starter's pipes open (a
  // print job's status pipe stays open as long as any program has it).
  bool newSession = false;
};

// args[0] is the program: a path, or a name looked up in PATH.
StartResult StartProgram(const std::vector<std::string>& args, const StartOptions& options = {});

// The desktop's program for the file or address: xdg-open (xdg-utils).
StartResult OpenWithDesktop(const std::string& pathOrUrl);

// Whether a program can show a web address for xdg-open: a $BROWSER, the
// desktop's handler for https addresses, or one of the browsers xdg-open
// falls back on.  xdg-open itself starts without one and tells only its
// standard error.
bool CanOpenWebAddresses();

// A web address through xdg-open, refused with its reason when nothing can
// show it.
StartResult OpenWebAddress(const std::string& url);

// Reaps the started programs that have ended; returns how many still run.
std::size_t ReapStartedPrograms();
// How a program StartProgram started has ended: its exit code, or 128 +
// the signal that ended it; -1 while it runs; -2 when it is not known
// (not started here, or reaped by someone else).
int StartedProgramExit(pid_t pid);

}  // namespace zt::shell

#endif  // PLATFORM_SHELL_LAUNCH_H
