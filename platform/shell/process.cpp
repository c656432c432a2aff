// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/core/fdreader.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/shell/spawn_p.h"

namespace zt::shell {
namespace {

// How long a killed program may take to be reaped, and its output to end,
// before the runner stops waiting for it.
constexpr int64_t kReapLimitMs = 10000;

bool IsExecutable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A descriptor to read the input from: a memory file, so the bytes never
// reach a disk and the program can never block the runner by not reading.
int InputFd(const std::string& input) {
  const int fd = ::memfd_create("input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// The collected output, shared with the reader's thread.
struct Output {
  std::mutex m;
  std::string bytes;
  std::size_t limit = 0;
};

}  // namespace

std::string FindProgram(std::string_view name) {
  if (name.empty()) return {};
  const std::string n(name);
  if (n.find('/') != std::string::npos) return IsExecutable(n) ? n : std::string();
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    // An empty entry would mean the current folder: never searched.
    if (!dir.empty() && dir.front() == '/' && IsExecutable(dir + "/" + n)) return dir + "/" + n;
    start = end + 1;
  }
  return {};
}

ProcessResult RunProcess(const ProcessOptions& o) {
  ProcessResult result;
  if (o.args.empty()) {
    result.error = "no program named";
    return result;
  }
  detail::SpawnSpec spec;
  spec.program = FindProgram(o.args[0]);
  if (spec.program.empty()) {
    result.error = "the program " + o.args[0] + " is not installed";
    return result;
  }
  spec.args = o.args;
  spec.environment = o.environment;
  if (!o.privateHome.empty()) {
    spec.environment.push_back("HOME=" + o.privateHome);
    spec.environment.push_back("TMPDIR=" + o.privateHome);
  }
  spec.workingDir =
      !o.workingDir.empty() ? o.workingDir : !o.privateHome.empty() ? o.privateHome : zt::roots::TempDir();

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    result.error = zt::files::ErrorText(errno);
    return result;
  }
  int input = -1;
  if (!o.input.empty() && (input = InputFd(o.input)) < 0) {
    result.error = "the program's input cannot be kept: " + zt::files::ErrorText(errno);
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  spec.inputFd = input;
  spec.outputFd = out[1];
  int rc = 0;
  detail::ReadyKeeper();
  const pid_t pid = detail::Spawn(spec, &rc);
  ::close(out[1]);
  if (input >= 0) ::close(input);
  if (pid < 0) {
    ::close(out[0]);
    result.error = "the program " + o.args[0] + " could not be started: " + zt::files::ErrorText(rc);
    return result;
  }
  // Should this program die while it waits, the group dies with it.
  detail::KeepGroup(pid);
  // Readable once the program ends, which does not reap it: its process
  // group cannot be taken by another program before the runner kills it.
  const int pidfd = detail::WatchProgram(pid);
  auto output = std::make_shared<Output>();
  output->limit = o.maxOutputBytes;
  bool ended = false;
  bool reaped = false;
  int waitStatus = 0;
  {
    FdReader reader(out[0], [output](const char* b, std::size_t n) {
      std::lock_guard<std::mutex> lock(output->m);
      const std::size_t room = output->limit - std::min(output->limit, output->bytes.size());
      output->bytes.append(b, std::min(room, n));
    }, nullptr);
    std::unique_ptr<FdReader> exit;
    if (pidfd >= 0) {
      exit = std::make_unique<FdReader>(pidfd, nullptr, nullptr);
      ended = exit->WaitForEnd(o.timeoutMs);
    }
    // The whole group goes: at the time-out, and after the program ended,
    // for what it left running.
    ::kill(-pid, SIGKILL);
    detail::ReleaseGroup(pid);
    if (exit && (ended || exit->WaitForEnd(kReapLimitMs))) {
      pid_t r;
      rusage usage{};
      do {
        r = ::wait4(pid, &waitStatus, 0, &usage);
      } while (r < 0 && errno == EINTR);
      if (r == pid) result.peakResidentKb = usage.ru_maxrss;
      reaped = r == pid;
    }
    // Someone outside the group may hold the output open: reading stops
    // here at the latest.
    reader.WaitForEnd(kReapLimitMs);
  }
  ::close(out[0]);
  if (pidfd >= 0) ::close(pidfd);
  // A program the kernel cannot even end (stuck in a device) is reaped
  // later, never waited for.
  if (!reaped) detail::ReapLater(pid);

  {
    std::lock_guard<std::mutex> lock(output->m);
    result.output = output->bytes;
  }
  if (!ended || !reaped) {
    result.status = ProcessStatus::kTimedOut;
    result.error = pidfd < 0 ? "the program " + o.args[0] + " cannot be watched and was stopped"
                             : "the program " + o.args[0] + " did not finish in time and was stopped";
  } else if (WIFEXITED(waitStatus)) {
    result.status = ProcessStatus::kExited;
    result.exitCode = WEXITSTATUS(waitStatus);
    if (result.exitCode != 0)
      result.error = "the program " + o.args[0] + " failed (" + std::to_string(result.exitCode) + ")";
  } else {
    result.status = ProcessStatus::kSignalled;
    result.exitCode = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : -1;
    result.error = "the program " + o.args[0] + " was ended by signal " + std::to_string(result.exitCode);
  }
  return result;
}

}  // namespace zt::shell
