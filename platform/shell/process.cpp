// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/shell/spawn_p.h"

extern char** environ;

namespace zt::shell {
namespace {

// How long a killed program may take to be reaped, and its output to end,
// before the runner stops waiting for it.
constexpr int64_t kReapLimitMs = 10000;

// What the waiting threads share with the caller; held by each, so that a
// program that cannot even be reaped never leaves a thread on freed state.
struct Run {
  std::mutex m;
  std::condition_variable cv;
  bool exited = false;    // ended, not yet reaped: its group id stays its own
  bool mayReap = false;   // the group has been killed
  bool reaped = false;
  int waitStatus = 0;
  bool outputDone = false;
  std::string output;
  std::size_t limit = 0;
  int stopRead = -1;  // write end of the pipe that stops the reader
};

bool IsExecutable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> Environment(const ProcessOptions& o) {
  std::vector<std::string> env;
  std::vector<std::string> replace = o.environment;
  if (!o.privateHome.empty()) {
    replace.push_back("HOME=" + o.privateHome);
    replace.push_back("TMPDIR=" + o.privateHome);
  }
  auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
  for (char** p = environ; p && *p; ++p) {
    const std::string e = *p;
    bool replaced = false;
    for (const std::string& r : replace) replaced = replaced || nameOf(r) == nameOf(e);
    if (!replaced) env.push_back(e);
  }
  for (const std::string& r : replace) {
    // A later entry for the same name wins.
    std::erase_if(env, [&](const std::string& e) { return nameOf(e) == nameOf(r); });
    env.push_back(r);
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

void ReadOutput(std::shared_ptr<Run> run, int fd, int stopFd) {
  char buf[8192];
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents != 0)) break;
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    std::lock_guard<std::mutex> lock(run->m);
    const std::size_t room = run->limit - std::min(run->limit, run->output.size());
    run->output.append(buf, std::min<std::size_t>(room, static_cast<std::size_t>(got)));
  }
  ::close(fd);
  ::close(stopFd);
  std::lock_guard<std::mutex> lock(run->m);
  run->outputDone = true;
  run->cv.notify_all();
}

// Waits for the program to end without reaping it, so that its process
// group cannot be taken by another program before the runner kills it;
// reaps it once the group is gone.
void Reap(std::shared_ptr<Run> run, pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  std::unique_lock<std::mutex> lock(run->m);
  run->exited = true;
  run->cv.notify_all();
  // The runner sets mayReap right after its kill, whether it still waits
  // or not.
  run->cv.wait(lock, [&] { return run->mayReap; });
  lock.unlock();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  lock.lock();
  run->waitStatus = status;
  run->reaped = true;
  run->cv.notify_all();
}

}  // namespace

PrivateFolder::PrivateFolder() {
  const std::string root = zt::roots::TempDir();
  if (root.empty()) return;
  std::string pattern = root + "/run-XXXXXX";
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // remove_all never follows a link out of the folder.
  std::filesystem::remove_all(path_, ec);
}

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
  const std::string program = FindProgram(o.args[0]);
  if (program.empty()) {
    result.error = "the program " + o.args[0] + " is not installed";
    return result;
  }
  std::vector<std::string> args = o.args;
  std::vector<std::string> env = Environment(o);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const std::string dir =
      !o.workingDir.empty() ? o.workingDir : !o.privateHome.empty() ? o.privateHome : zt::roots::TempDir();

  int out[2];
  int stop[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    result.error = zt::files::ErrorText(errno);
    return result;
  }
  if (::pipe2(stop, O_CLOEXEC) != 0) {
    result.error = zt::files::ErrorText(errno);
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Nothing the program has open reaches the helper.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  SetChildAttributes(attr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    ::close(stop[0]);
    ::close(stop[1]);
    result.error = "the program " + o.args[0] + " could not be started: " + zt::files::ErrorText(rc);
    return result;
  }

  auto run = std::make_shared<Run>();
  run->limit = o.maxOutputBytes;
  std::thread reader(ReadOutput, run, out[0], stop[0]);
  std::thread reaper(Reap, run, pid);

  std::unique_lock<std::mutex> lock(run->m);
  const bool ended = zt::WaitFor(lock, run->cv, o.timeoutMs, [&] { return run->exited; });
  lock.unlock();
  // The whole group goes: at the time-out, and after the program ended,
  // for what it left running.
  ::kill(-pid, SIGKILL);
  lock.lock();
  run->mayReap = true;
  run->cv.notify_all();
  const bool reaped = zt::WaitFor(lock, run->cv, kReapLimitMs, [&] { return run->reaped; });
  const bool drained =
      zt::WaitFor(lock, run->cv, kReapLimitMs, [&] { return run->outputDone; });
  lock.unlock();
  if (!drained) {
    // Someone outside the group holds the output open: stop reading.
    const char byte = 0;
    (void)!::write(stop[1], &byte, 1);
  }
  reader.join();
  ::close(stop[1]);
  if (reaped) {
    reaper.join();
  } else {
    // A program the kernel cannot even end (stuck in a device): its reaper
    // keeps the shared state alive and ends with it.
    reaper.detach();
  }

  lock.lock();
  result.output = run->output;
  if (!ended || !reaped) {
    result.status = ProcessStatus::kTimedOut;
    result.error = "the program " + o.args[0] + " did not finish in time and was stopped";
  } else if (WIFEXITED(run->waitStatus)) {
    result.status = ProcessStatus::kExited;
    result.exitCode = WEXITSTATUS(run->waitStatus);
    if (result.exitCode != 0)
      result.error = "the program " + o.args[0] + " failed (" + std::to_string(result.exitCode) + ")";
  } else {
    result.status = ProcessStatus::kSignalled;
    result.exitCode = WIFSIGNALED(run->waitStatus) ? WTERMSIG(run->waitStatus) : -1;
    result.error = "the program " + o.args[0] + " was ended by signal " + std::to_string(result.exitCode);
  }
  return result;
}

}  // namespace zt::shell
