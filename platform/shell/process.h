// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_PROCESS_H
#define PLATFORM_SHELL_PROCESS_H

// Running another program and waiting for it, the one way the program
// starts helpers (LibreOffice, converters):
//
//   - an argument list, never a shell, so nothing in an argument (a file
//     name with ";" or "$(...)") is ever interpreted;
//   - in a process group of its own, which is killed whole at the time-out
//     (and after the program ends, so no helper it started lingers);
//   - optionally with a private folder as its home and temp folder, so
//     its settings and scratch files stay out of the user's;
//   - with a bounded wait on the process clock, and its output (standard
//     output and error together) kept up to a limit for the caller to
//     check.
//
//   PrivateFolder scratch;
//   ProcessOptions o;
//   o.args = {"soffice", "--headless", "--convert-to", "docx", source};
//   o.privateHome = scratch.Path();
//   o.timeoutMs = 120000;
//   ProcessResult r = RunProcess(o);
//   if (!r.Succeeded()) ... r.status, r.exitCode, r.output

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/tempnames.h"

namespace zt::shell {

// A fresh folder (mode 0700) in the program's temp folder, removed with
// everything in it when the object goes.
using PrivateFolder = zt::temp::ScopedFolder;

struct ProcessOptions {
  // args[0] is the program: a path, or a name looked up in PATH.
  std::vector<std::string> args;
  int64_t timeoutMs = 60000;
  // The working folder; empty: privateHome, else the temp folder.
  std::string workingDir;
  // When set, HOME and TMPDIR of the program point here.
  std::string privateHome;
  // "NAME=value" entries added to (or replacing those of) the program's
  // environment; a bare "NAME" removes that variable.
  std::vector<std::string> environment;
  std::size_t maxOutputBytes = 1 << 20;
  // What the program reads on its standard input (nothing when empty).
  // Kept in memory, never in a file or on the command line, so it may
  // hold a password.
  std::string input;
};

enum class ProcessStatus { kExited, kSignalled, kTimedOut, kNotStarted };

struct ProcessResult {
  ProcessStatus status = ProcessStatus::kNotStarted;
  int exitCode = -1;   // the exit status, or the signal that ended it
  std::string output;  // standard output and error, at most maxOutputBytes
  std::string error;   // why it did not start or did not end, in words
  int64_t peakResidentKb = -1;  // its largest resident memory, once reaped
  bool Succeeded() const { return status == ProcessStatus::kExited && exitCode == 0; }
};

// Runs the program and waits for it up to the time-out on the process
// clock (platform/core/clock.h).  Never throws.
ProcessResult RunProcess(const ProcessOptions& options);

// The full path of an executable program named name (looked up in PATH
// unless it holds a slash); "" when there is none.
std::string FindProgram(std::string_view name);

}  // namespace zt::shell

#endif  // PLATFORM_SHELL_PROCESS_H
