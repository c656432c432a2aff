// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_IPC_SOCKETWAIT_P_H
#define PLATFORM_IPC_SOCKETWAIT_P_H

// Bounded waits on one socket, shared by the local and the loopback
// sockets.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>

namespace zt::ipc::detail {

using SteadyTime = std::chrono::steady_clock::time_point;

inline SteadyTime DeadlineAfter(int timeoutMs) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

// Milliseconds left until the deadline, never negative.
inline int Remaining(SteadyTime deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(std::min<int64_t>(left.count(), INT32_MAX)) : 0;
}

// Waits for events on fd up to ms; the events seen, 0 on time-out.
inline int WaitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int rc = ::poll(&p, 1, ms);
    if (rc >= 0) return rc == 0 ? 0 : p.revents;
    if (errno != EINTR) return POLLERR;
  }
}

// The next connection on the listening socket fd that admit lets in
// (non-blocking, closed on exec), waited for up to timeoutMs; -1 when none
// came in time or the socket failed.  A connection admit refuses is
// closed and counted in refused.
inline int AcceptAdmitted(int fd, int timeoutMs, const std::function<bool(int connection)>& admit,
                          int& refused) {
  const SteadyTime deadline = DeadlineAfter(timeoutMs);
  while (fd >= 0) {
    const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c >= 0) {
      if (admit(c)) return c;
      ::close(c);
      ++refused;
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const int left = Remaining(deadline);
    if (left == 0 || WaitFor(fd, POLLIN, left) == 0) return -1;
  }
  return -1;
}

}  // namespace zt::ipc::detail

#endif  // PLATFORM_IPC_SOCKETWAIT_P_H
