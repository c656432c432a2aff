// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_CHILDPROCESS_H
#define CONTROLS_CONVERSION_CHILDPROCESS_H

// A program the control starts: by an argument list, never a shell, in a
// process group of its own so that ending it also ends what it started
// (LibreOffice's launcher starts its office process).  Every wait has a
// limit; the object ends a child still running when it goes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace transmuto {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // Terminate(2000) when still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // argv[0] is a path, or a name searched in PATH.  extraEnv entries
  // ("NAME=value") are added to the program's environment; standard input
  // reads inputFile (or nothing when empty), output goes to outputFile (or
  // nowhere when empty).  False, with the reason, when the program could
  // not be started.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
             const std::string& outputFile = {}, const std::string& inputFile = {});
  // True once it has ended, waiting up to timeoutMs.
  bool Wait(int timeoutMs);
  // Asks the group to end, and forces it after graceMs.
  void Terminate(int graceMs = 2000);
  bool Running();
  // The exit code, or 128 + signal; -1 while running or never started.
  int ExitCode() const { return exitCode_; }
  pid_t Pid() const { return pid_; }
  const std::string& Error() const { return error_; }

 private:
  bool Reap(bool block);

  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string error_;
};

// The full path of a program found in PATH (or the path itself when it
// holds a "/" and can be run); "" when there is none.
std::string FindProgram(const std::string& name);

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_CHILDPROCESS_H
