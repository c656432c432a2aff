// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/testserver/loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zt::net::testing {

// Opens a listening socket on loopback and hands out its connections as streams. Accept polls that
// socket together with an eventfd, and Interrupt sets a flag and writes to the eventfd, so a
// waiting thread wakes at once. Both stay set, so every later Accept returns null too.
LoopbackListener::LoopbackListener() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  const int on = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  // Binding to port 0 lets the system choose, and getsockname reads the choice back into addr.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) ::close(fd_);
  if (wake_ >= 0) ::close(wake_);
}

void LoopbackListener::Interrupt() {
  interrupted_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

std::unique_ptr<TcpStream> LoopbackListener::Accept(int timeoutMs) {
  if (fd_ < 0) return nullptr;
  for (;;) {
    if (interrupted_) return nullptr;
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int rc = ::poll(p, 2, timeoutMs);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || interrupted_ || p[1].revents) return nullptr;
    const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn >= 0) return std::make_unique<TcpStream>(conn);
    // A connection can vanish between poll and accept4. The listening socket does not block, so
    // that case returns here and the wait starts again.
    if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) return nullptr;
  }
}

}  // namespace zt::net::testing
