// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

// Starts a program with posix_spawn and follows it until it ends. Start finds the program,
// prepares its arguments, environment and streams, and keeps the process id; Running, Wait and
// Terminate then learn of the end through Reap, which stores the exit code. A pid_ below 0 means
// nothing was started, an exitCode_ below 0 that no end has been seen yet.
extern char** environ;

namespace transmuto {

std::string FindProgram(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty and relative entries are passed over: with PATH "bin::/usr/bin" only /usr/bin is
    // tried.
    if (!dir.empty() && dir[0] == '/') {
      const std::string candidate = dir + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string();
}

ChildProcess::~ChildProcess() {
  if (Running()) Terminate(2000);
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv,
                         const std::string& outputFile, const std::string& inputFile) {
  error_.clear();
  exitCode_ = -1;
  pid_ = -1;
  if (argv.empty()) {
    error_ = "no program";
    return false;
  }
  // The lookup uses this process's PATH, even when extraEnv hands the program another one.
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) {
    error_ = argv[0] + ": program not found";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envCopy;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extraEnv)
      if (x.substr(0, x.find('=')) == name) replaced = true;
    // An extraEnv entry displaces the inherited one of the same name: with "HOME=/tmp/a" the old
    // HOME is left out here and the new one appended below.
    if (!replaced) envCopy.push_back(entry);
  }
  for (const std::string& x : extraEnv) envCopy.push_back(x);
  std::vector<char*> env;
  // Pointers are taken only once envCopy has stopped growing, since a push_back could move the
  // strings.
  for (const std::string& e : envCopy) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string in = inputFile.empty() ? "/dev/null" : inputFile;
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard error copies the descriptor just opened, so both streams share one file offset and do
  // not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  // Group 0 makes a new group numbered like the child's pid, which is why Terminate can signal
  // -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  // Without this the child would inherit the caller's mask, and a blocked SIGTERM would stay
  // pending.
  posix_spawnattr_setsigmask(&attr, &none);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    error_ = program + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  return true;
}

bool ChildProcess::Reap(bool block) {
  if (pid_ < 0) return true;
  // A child can be reaped only once, so later calls answer from the stored code.
  if (exitCode_ >= 0) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  if (r < 0) {
    exitCode_ = 127;  // not ours to wait for any more
    return true;
  }
  // A child ended by signal 9 gives 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool ChildProcess::Running() { return pid_ >= 0 && !Reap(false); }

bool ChildProcess::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A bounded poll: the child's end cannot be waited on with a limit here
  // without a descriptor, so look every few milliseconds.
  int pause = 1;
  // A child never started counts as ended. The test comes before the deadline, so a timeout of 0
  // is a single look.
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::poll(nullptr, 0, pause);
    pause = std::min(pause * 2, 20);
  }
  return true;
}

void ChildProcess::Terminate(int graceMs) {
  if (!Running()) return;
  ::kill(-pid_, SIGTERM);
  if (Wait(graceMs)) {
    ::kill(-pid_, SIGKILL);  // what the group's leader left behind
    return;
  }
  ::kill(-pid_, SIGKILL);
  Wait(5000);
}

}  // namespace transmuto
