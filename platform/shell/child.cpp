// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/fdreader.h"
#include "platform/core/files.h"
#include "platform/shell/process.h"
#include "platform/shell/spawn_p.h"

namespace zt::shell {

// Starts a program in its own process group, watches it through a descriptor and keeps its result.
// An ended program is left unreaped until Release, because its pid doubles as the group id for
// signals and must not be reused before the group is dealt with. Start, Wait and Running all go
// through Ended, which records the exit code once; the destructor ends a running program before
// releasing it.
struct Child::Impl {
  pid_t pid = -1;
  int pidfd = -1;
  std::unique_ptr<FdReader> watch;
  int exitCode = -1;
  std::string error;

  // Reads the status of an ended program without reaping it, so its group
  // id stays its own until the group is ended.
  bool Ended() {
    if (pid < 0) return true;
    if (exitCode >= 0) return true;
    if (!watch->Ended()) return false;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) != 0) {
      exitCode = 127;  // not ours to wait for any more
      return true;
    }
    // With WNOHANG, a zero pid in the cleared structure means that no status is available yet.
    if (info.si_pid == 0) return false;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    exitCode = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    return true;
  }

  void Release() {
    if (pid > 0) detail::ReleaseGroup(pid);
    // The watcher goes before the descriptor is closed, so it cannot be left polling a number that
    // has been given to another file.
    watch.reset();
    if (pidfd >= 0) ::close(pidfd);
    pidfd = -1;
    if (pid > 0) {
      int status = 0;
      pid_t r;
      do {
        r = ::waitpid(pid, &status, WNOHANG);
      } while (r < 0 && errno == EINTR);
      if (r == 0) detail::ReapLater(pid);  // still running: never waited for
    }
    pid = -1;
  }
};

Child::Child() : d_(std::make_unique<Impl>()) {}

Child::~Child() {
  if (Running()) Terminate(2000);
  d_->Release();
}

bool Child::Start(const ChildOptions& o) {
  if (Running()) {
    d_->error = "a program started earlier still runs";
    return false;
  }
  // Reaps the earlier program, if there was one; Running() had to be asked first, as this forgets
  // the pid.
  d_->Release();
  d_->error.clear();
  d_->exitCode = -1;
  if (o.args.empty()) {
    d_->error = "no program named";
    return false;
  }
  detail::SpawnSpec spec;
  spec.program = FindProgram(o.args[0]);
  if (spec.program.empty()) {
    d_->error = "the program " + o.args[0] + " is not installed";
    return false;
  }
  spec.args = o.args;
  spec.environment = o.environment;
  spec.inputFile = o.inputFile;
  spec.outputFile = o.outputFile;
  spec.errorFile = o.errorFile;
  spec.workingDir = o.workingDir;
  int rc = 0;
  detail::ReadyKeeper();
  const pid_t pid = detail::Spawn(spec, &rc);
  if (pid < 0) {
    d_->error = "the program " + o.args[0] + " could not be started: " + zt::files::ErrorText(rc);
    return false;
  }
  d_->pid = pid;
  // Should this program die first, the group dies with it.
  detail::KeepGroup(pid);
  d_->pidfd = detail::WatchProgram(pid);
  if (d_->pidfd < 0) {
    // Kept before kill() can overwrite it.
    const int e = errno;
    ::kill(-pid, SIGKILL);
    // Recorded as an end, and Release then clears the pid, so Wait returns true at once and
    // Running is false.
    d_->exitCode = 127;
    d_->error = "the program " + o.args[0] + " cannot be watched: " + zt::files::ErrorText(e);
    d_->Release();
    return false;
  }
  d_->watch = std::make_unique<FdReader>(d_->pidfd, nullptr, nullptr);
  return true;
}

bool Child::Wait(int64_t timeoutMs) {
  if (d_->pid < 0 || d_->exitCode >= 0) return true;
  d_->watch->WaitForEnd(timeoutMs);
  return d_->Ended();
}

bool Child::Running() { return d_->pid >= 0 && !d_->Ended(); }

void Child::Terminate(int64_t graceMs) {
  if (!Running()) return;
  // Waiting does not reap, so this id still names the group in the last kill below, even when the
  // leader has already ended.
  const pid_t group = d_->pid;
  ::kill(-group, SIGTERM);
  if (!Wait(graceMs)) {
    ::kill(-group, SIGKILL);
    // Bounded too, so the call waits at most graceMs plus 5 seconds.
    Wait(5000);
  }
  ::kill(-group, SIGKILL);  // what the group's leader left behind
}

void Child::EndGroup() {
  // Running() also refreshes the state, so an end not yet noticed counts; after Release the pid is
  // -1 and nothing is signalled.
  if (d_->pid > 0 && !Running()) ::kill(-d_->pid, SIGKILL);
}

// Gives what was last recorded and does not look again: an end shows here only after Wait, Running
// or another call that checks for it.
int Child::ExitCode() const { return d_->exitCode; }
pid_t Child::Pid() const { return d_->pid; }
const std::string& Child::Error() const { return d_->error; }

}  // namespace zt::shell
