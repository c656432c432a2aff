// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_CHILD_H
#define PLATFORM_SHELL_CHILD_H

// A program the caller starts and then waits for, or ends, while it goes
// on with other work (a print job, a helper under test).  Started as every
// program is (process.h): an argument list, never a shell, in a process
// group of its own, so ending it ends what it started too.  Every wait
// runs on the process clock.  A child still running when the object goes
// is ended (Terminate).
//
//   Child office;
//   if (!office.Start({.args = {"soffice", "--pt", queue, file}})) ... office.Error()
//   if (!office.Wait(30000)) office.Terminate();

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::shell {

struct ChildOptions {
  // args[0] is the program: a path, or a name looked up in PATH.
  std::vector<std::string> args;
  // "NAME=value" entries added to (or replacing those of) its environment;
  // a bare "NAME" removes that variable.
  std::vector<std::string> environment;
  // Standard input reads this file (nothing when empty); standard output
  // and error go to this file, made or emptied with mode 0600 (nowhere
  // when empty); standard error to errorFile instead, when that is set.
  std::string inputFile;
  std::string outputFile;
  std::string errorFile;
  std::string workingDir;  // empty: the caller's
};

class Child {
 public:
  Child();
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // False, with the reason in Error(), when the program could not be
  // started (or one started earlier still runs).
  bool Start(const ChildOptions& options);
  // True once it has ended, waiting up to timeoutMs.
  bool Wait(int64_t timeoutMs);
  bool Running();
  // Asks the group to end, forces it after graceMs, and ends what the
  // program left behind in its group.
  void Terminate(int64_t graceMs = 2000);
  // Kills what an ended program left running in its group (its group's id
  // stays its own until the object reaps it).
  void EndGroup();
  // The exit code, or 128 + the signal that ended it; -1 while it runs or
  // when it never started.
  int ExitCode() const;
  pid_t Pid() const;
  const std::string& Error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::shell

#endif  // PLATFORM_SHELL_CHILD_H
