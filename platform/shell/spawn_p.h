// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_SPAWN_P_H
#define PLATFORM_SHELL_SPAWN_P_H

// The one place this folder (and so the program) starts another program.
// Every program gets: an argument list, never a shell; a process group of
// its own (so it can be ended whole) or a session of its own; no blocked
// signals and the default action for the signals the program itself
// handles or ignores; nothing the program has open beyond its three
// standard descriptors.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zt::shell::detail {

struct SpawnSpec {
  std::string program;            // the full path (FindProgram)
  std::vector<std::string> args;  // args[0] as the program sees it
  // Added to (or replacing those of) the program's environment, "NAME=value";
  // a bare "NAME" removes that variable.
  std::vector<std::string> environment;
  std::string workingDir;  // empty: the caller's
  // Standard input: this descriptor, else this file, else /dev/null.
  int inputFd = -1;
  std::string inputFile;
  // Standard output and error together: this descriptor, else this file
  // (made 0600, emptied), else the caller's when inheritOutput, else
  // /dev/null.
  int outputFd = -1;
  std::string outputFile;
  bool inheritOutput = false;
  // Standard error apart, to this file (made 0600, emptied).
  std::string errorFile;
  bool newSession = false;  // a session (no controlling terminal), not only a group
};

// The program's pid, or -1 with the error number in *error.
pid_t Spawn(const SpawnSpec& spec, int* error);

// A descriptor that becomes readable when the program ends (a pidfd); -1
// when the kernel gives none.
int WatchProgram(pid_t pid);

// Reaps the program later, without ever waiting for it: for a program
// that could not be reaped in time (stuck in a device).
void ReapLater(pid_t pid);

// A group the program ends itself, which must end with the program should
// it die first (killed, crashed): a keeper process of its own, made with
// the first group kept, ends every group still kept once the program is
// gone.  Release it once the group is ended or reaped.  ReadyKeeper
// makes the keeper before a start, so that keeping the group after it
// takes a moment only.
void ReadyKeeper();
void KeepGroup(pid_t group);
void ReleaseGroup(pid_t group);

}  // namespace zt::shell::detail

#endif  // PLATFORM_SHELL_SPAWN_P_H
