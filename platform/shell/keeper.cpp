// Zandrel Tessaly - GPL-3.0-or-later
// The keeper of the program's process groups: a small process of its own,
// made with the first group kept, that ends every group still kept when
// the program dies.  A killed program never reaches its own clean-up, and
// a helper it started (LibreOffice, whose launcher starts the converter
// in turn) would go on running without it.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/shell/spawn_p.h"

namespace zt::shell::detail {
namespace {

struct KeepMessage {
  int32_t keep;  // 1 keep, 0 release
  int32_t group;
};

constexpr int kKeeperFd = 3;
constexpr int kMostGroups = 512;

// The keeper's whole life, in a child of a program that may run many
// threads: raw system calls only (no allocation, no lock, nothing a
// sanitizer's interceptors would track for threads the child lacks).
[[noreturn]] void RunKeeper(int link) {
  // What is sent to the program's group or terminal is not for it: those
  // signals stay blocked.
  uint64_t blocked = 0;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGTSTP, SIGTTIN, SIGTTOU})
    blocked |= uint64_t{1} << (s - 1);
  ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, &blocked, nullptr, sizeof blocked);
  ::syscall(SYS_setsid);
  if (link != kKeeperFd) {
    ::syscall(SYS_dup3, link, kKeeperFd, 0);
    ::syscall(SYS_close, link);
  }
  // Nothing of the program's stays open in it: a pipe it holds would
  // never end for its reader.
  ::syscall(SYS_close_range, 0u, 2u, 0u);
  ::syscall(SYS_close_range, static_cast<unsigned>(kKeeperFd + 1), ~0u, 0u);
  pid_t groups[kMostGroups];
  int count = 0;
  for (;;) {
    KeepMessage m{};
    const long n = ::syscall(SYS_recvfrom, kKeeperFd, &m, sizeof m, 0, nullptr, nullptr);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<long>(sizeof m)) break;  // the program is gone
    if (m.keep != 0) {
      if (count < kMostGroups) groups[count++] = m.group;
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (groups[i] != m.group) continue;
      groups[i] = groups[--count];
      break;
    }
  }
  for (int i = 0; i < count; ++i) ::syscall(SYS_kill, -groups[i], SIGKILL);
  ::syscall(SYS_exit_group, 0);
  __builtin_unreachable();
}

// The program's end of its link to the keeper; -1 while there is none.
// A forked copy of the program makes a keeper of its own.
struct Keeper {
  Keeper() {
    ::pthread_atfork([] { Get().mutex.lock(); }, [] { Get().mutex.unlock(); },
                     [] {
                       Keeper& k = Get();
                       if (k.fd >= 0) ::close(k.fd);
                       k.fd = -1;
                       k.mutex.unlock();
                     });
  }
  static Keeper& Get() {
    static Keeper keeper;
    return keeper;
  }

  // The keeper is no child of the program's (its starter ends at once),
  // so a wait for any child never waits for it.
  bool StartLocked() {
    int link[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) return false;
    const pid_t starter = ::_Fork();
    if (starter == 0) {
      ::syscall(SYS_close, link[0]);
      const pid_t keeper = ::_Fork();
      if (keeper == 0) RunKeeper(link[1]);
      ::syscall(SYS_exit_group, keeper < 0 ? 1 : 0);
    }
    ::close(link[1]);
    int status = 0;
    pid_t r = -1;
    if (starter > 0) {
      do {
        r = ::waitpid(starter, &status, 0);
      } while (r < 0 && errno == EINTR);
    }
    if (r != starter || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ::close(link[0]);
      return false;
    }
    fd = link[0];
    return true;
  }

  void Send(KeepMessage m) {
    std::lock_guard<std::mutex> lock(mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd < 0 && (m.keep == 0 || !StartLocked())) return;
      if (::send(fd, &m, sizeof m, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof m)) return;
      // The keeper is gone (ended from outside): the next one keeps it.
      ::close(fd);
      fd = -1;
    }
  }

  std::mutex mutex;
  int fd = -1;
};

}  // namespace

void ReadyKeeper() {
  Keeper& k = Keeper::Get();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (k.fd < 0) k.StartLocked();
}

void KeepGroup(pid_t group) {
  if (group > 0) Keeper::Get().Send({1, group});
}

void ReleaseGroup(pid_t group) {
  if (group > 0) Keeper::Get().Send({0, group});
}

}  // namespace zt::shell::detail
