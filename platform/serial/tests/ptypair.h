// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SERIAL_TESTS_PTYPAIR_H
#define PLATFORM_SERIAL_TESTS_PTYPAIR_H

// A pseudo-terminal for tests: the program opens SlavePath() as its
// serial port, the test plays the device on the master side.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

namespace zt::serial::testing {

class PtyPair {
 public:
  PtyPair() {
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    path_ = name;
    // The program opens the slave by name; the master stays readable while
    // no one has it open.
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyPair() { CloseMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return path_; }
  int Master() const { return master_; }

  void Send(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0)
        done += static_cast<std::size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR)
        return;  // the other side has gone
      else
        WaitFor(POLLOUT, 100);
    }
  }
  // What arrived within timeoutMs (ending early after 50 ms of quiet once
  // something came).
  std::string Receive(int timeoutMs = 1000) const {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (!WaitFor(POLLIN, got.empty() ? 10 : 50)) {
        if (!got.empty()) break;
        continue;
      }
      char buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      else if (n < 0 && errno != EAGAIN && errno != EIO) break;
    }
    return got;
  }
  // Unplugs the device: the program's side sees a hang-up.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  bool WaitFor(short events, int ms) const {
    pollfd p{master_, events, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & events) != 0;
  }
  int master_ = -1;
  std::string path_;
};

}  // namespace zt::serial::testing

#endif  // PLATFORM_SERIAL_TESTS_PTYPAIR_H
