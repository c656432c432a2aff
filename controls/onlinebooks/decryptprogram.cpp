// Zandrel Tessaly - GPL-3.0-or-later
// Running the outside decryption program of downloaded books.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "controls/onlinebooks/bibliantctrl.h"
#include "platform/core/roots.h"
#include "platform/core/secrets.h"

extern char** environ;

namespace bibliant {
namespace {

int PidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Waits up to ms for the child; true when it ended (status set).
bool WaitFor(pid_t pid, int ms, int& status) {
  const int fd = PidFd(pid);
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
      r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    ::close(fd);
    if (r <= 0) return false;
  }
  pid_t got;
  do {
    got = ::waitpid(pid, &status, fd >= 0 ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  return got == pid;
}

// Ends the child that outlived its time and reaps it.
void Stop(pid_t pid) {
  int status = 0;
  ::kill(pid, SIGTERM);
  if (WaitFor(pid, 1000, status)) return;
  ::kill(pid, SIGKILL);
  WaitFor(pid, 5000, status);
}

}  // namespace

BookStatus CBibliantCtrl::DecryptBookshareFile(const std::string& inputFile, const std::string& outputFile,
                                               const std::string& password, int32_t msTimeout) {
  const std::string program =
      context_.table->decryptProgram.empty() ? zt::roots::ProgramDir() + "/Cipher" : context_.table->decryptProgram;
  // The password never goes on the command line, where every user of the
  // machine could read it: the program reads it from its standard input.
  std::vector<std::string> args = {program, "decrypt", inputFile, outputFile};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    return BookStatus::Error(kCannotRunDecryption);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pair[1]);
  if (spawned != 0) {
    ::close(pair[0]);
    return BookStatus::Error(kCannotRunDecryption);
  }
  // Kept out of every log for the rest of the run.
  zt::secrets::Register(password);
  const std::string line = password + "\n";
  std::size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t n = ::send(pair[0], line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program does not read its input; its exit code tells
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(pair[0], SHUT_WR);

  int status = 0;
  const bool ended = WaitFor(pid, msTimeout > 0 ? msTimeout : 0, status);
  ::close(pair[0]);
  if (!ended) {
    Stop(pid);
    return BookStatus::Error(kTimeoutExpired);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return BookStatus::Error(kCannotRunDecryption);
  return BookStatus::Success();
}

}  // namespace bibliant
