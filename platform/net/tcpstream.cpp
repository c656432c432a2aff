// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/tcpstream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace zt::net {
namespace {

using Steady = std::chrono::steady_clock;

// Milliseconds left until deadline (kNoLimit stays kNoLimit), never negative.
int Left(int timeoutMs, Steady::time_point deadline) {
  // Tested before the deadline is used: DeadlineAfter turns a negative limit into "now", which
  // would otherwise read as already expired.
  if (timeoutMs < 0) return TcpStream::kNoLimit;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
  // Fractions are cut off, so 0.6 ms left gives 0 and poll only looks without waiting.
  return left > 0 ? static_cast<int>(std::min<int64_t>(left, INT_MAX)) : 0;
}

Steady::time_point DeadlineAfter(int timeoutMs) {
  return Steady::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

std::string SysText(const char* what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

}  // namespace

TcpStream::TcpStream() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Delegates first so that the eventfd exists for adopted sockets too. Non-blocking mode is needed
// because Send waits in poll only after the socket reports EAGAIN; a blocking send could not be
// interrupted.
TcpStream::TcpStream(int fd) : TcpStream() {
  if (fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    fd_ = fd;
  }
}

TcpStream::~TcpStream() {
  Close();
  if (wake_ >= 0) ::close(wake_);
}

void TcpStream::SetError(std::string text) {
  std::lock_guard<std::mutex> lock(errorMutex_);
  error_ = std::move(text);
}

std::string TcpStream::Error() const {
  std::lock_guard<std::mutex> lock(errorMutex_);
  return error_;
}

void TcpStream::Interrupt() {
  // The flag is never cleared and nothing reads the eventfd, so it stays readable and every later
  // Wait ends at once. The flag alone still refuses new calls when the eventfd could not be
  // created.
  interrupted_ = true;
  if (wake_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
  }
}

void TcpStream::Close() {
  // The exchange hands the descriptor to one caller only, so a second Close finds -1 and does
  // nothing.
  const int fd = fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
  broken_ = false;
}

void TcpStream::Break() {
  // Set before the shutdown, so a thread woken by it already sees IsOpen as false.
  broken_ = true;
  const int fd = fd_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // the descriptor stays ours until Close
}

// Returns -1 when interrupted, 0 when the time is up, otherwise the socket's event bits. Error
// bits count as ready: the caller's next socket call then fetches the actual error.
int TcpStream::Wait(short events, int timeoutMs) {
  const int fd = fd_.load();
  // Without an eventfd only the first entry is polled, and the second keeps its zero revents.
  pollfd p[2] = {{fd, events, 0}, {wake_, POLLIN, 0}};
  const auto deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    if (interrupted_) return -1;
    // The remaining time is worked out anew on each round, so signals cannot stretch the limit:
    // 300 ms into a 1000 ms limit, the next poll gets 700.
    const int rc = ::poll(p, wake_ >= 0 ? 2 : 1, Left(timeoutMs, deadline));
    if (interrupted_ || (rc > 0 && p[1].revents)) return -1;
    if (rc > 0) return p[0].revents;
    if (rc == 0) return 0;
    if (errno != EINTR) return POLLERR;
  }
}

TcpStream::Status TcpStream::Connect(const std::string& host, uint16_t port, int timeoutMs) {
  Close();
  if (interrupted_) return Status::kInterrupted;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    SetError("cannot resolve " + host + ": " + ::gai_strerror(rc));
    return Status::kFailed;
  }
  // One deadline covers all addresses; once it has passed, the remaining ones get a wait of 0 ms.
  const auto deadline = DeadlineAfter(timeoutMs);
  Status result = Status::kFailed;
  SetError("no address of " + host);
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd =
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      SetError(SysText("socket", errno));
      continue;
    }
    // Stored before the connection stands, because Wait polls fd_ and Close releases it on
    // failure.
    fd_ = fd;
    int err = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) err = errno;
    // After EINTR the connection attempt goes on in the background, so it is awaited like
    // EINPROGRESS rather than started again.
    if (err == EINPROGRESS || err == EINTR) {
      const int ev = Wait(POLLOUT, Left(timeoutMs, deadline));
      if (ev < 0) {
        result = Status::kInterrupted;
        Close();
        break;
      }
      if (ev == 0) {
        SetError("no answer from " + host + " within the time");
        result = Status::kTimedOut;
        Close();
        continue;
      }
      // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded, with
      // 0 for success.
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    }
    if (err == 0) {
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // short requests go at once
      result = Status::kOk;
      break;
    }
    SetError(SysText(("connect to " + host).c_str(), err));
    result = Status::kFailed;
    Close();
  }
  ::freeaddrinfo(found);
  return result;
}

// Tries the socket first and waits only when its buffer is full. Empty input on an open stream
// returns kOk without a system call.
TcpStream::Status TcpStream::Send(std::string_view bytes, int timeoutMs) {
  if (interrupted_) return Status::kInterrupted;
  if (!IsOpen()) return Status::kClosed;  // or broken by an earlier send
  const auto deadline = DeadlineAfter(timeoutMs);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process.
    const ssize_t n = ::send(fd_.load(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      // The kernel may take only part: if 4 of 10 bytes went, the next round sends 6 from offset
      // 4.
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int ev = Wait(POLLOUT, Left(timeoutMs, deadline));
      if (ev < 0) return Status::kInterrupted;
      if (ev == 0) {
        SetError("send cut off by its time limit");
        Break();
        return Status::kTimedOut;
      }
      continue;
    }
    // Saved first, since the calls below may overwrite errno.
    const int err = errno;
    SetError(SysText("send", err));
    Break();
    return err == EPIPE || err == ECONNRESET ? Status::kClosed : Status::kFailed;
  }
  return Status::kOk;
}

// Makes one successful read per call, so a message may arrive in pieces and the caller joins them
// in out. A time-out leaves out and the connection as they were, and the call can be repeated.
TcpStream::Status TcpStream::Receive(std::string& out, int timeoutMs, std::size_t maxBytes) {
  if (interrupted_) return Status::kInterrupted;
  if (!IsOpen()) return Status::kClosed;
  const auto deadline = DeadlineAfter(timeoutMs);
  char buffer[16 * 1024];
  for (;;) {
    const int ev = Wait(POLLIN, Left(timeoutMs, deadline));
    if (ev < 0) return Status::kInterrupted;
    if (ev == 0) return Status::kTimedOut;
    // At least 1, because a zero-length recv returns 0 and would look like a closed connection. A
    // maxBytes of 65536 is cut to the buffer's 16384.
    const std::size_t want = std::min(sizeof buffer, std::max<std::size_t>(maxBytes, 1));
    const ssize_t n = ::recv(fd_.load(), buffer, want, 0);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return Status::kOk;
    }
    if (n == 0) return Status::kClosed;
    const int err = errno;
    // Readiness can prove false by the time of the read; the loop waits again under the same
    // deadline.
    if (err == EINTR || err == EAGAIN || err == EWOULDBLOCK) continue;
    SetError(SysText("recv", err));
    return err == ECONNRESET ? Status::kClosed : Status::kFailed;
  }
}

std::string TcpStream::LocalAddress() const {
  const int fd = fd_.load();
  if (fd < 0) return {};
  // sockaddr_storage has room for either family; an address that is neither IPv4 nor IPv6 leaves
  // the text empty.
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&addr)->sin_addr, text, sizeof text);
  } else if (addr.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text);
  }
  return text;
}

std::string TcpStream::LocalHostName() {
  char name[256] = {};
  // The last byte is held back so that a truncated name still ends in a zero.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace zt::net
