// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/serial/serialreader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/errors.h"
#include "platform/serial/serialport.h"

namespace zt::serial {

struct SerialReader::Impl {
  int port;
  int wake;
  BytesHandler onBytes;
  ClosedHandler onClosed;
  std::thread thread;

  void Run() {
    uint8_t buffer[256];
    for (;;) {
      pollfd fds[2] = {{wake, POLLIN, 0}, {port, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        Closed(std::string("waiting failed: ") + std::strerror(errno));
        return;
      }
      if (fds[0].revents != 0) return;  // Stop
      if ((fds[1].revents & POLLIN) != 0) {
        const ssize_t n = ::read(port, buffer, sizeof buffer);
        if (n > 0) {
          if (onBytes) onBytes(buffer, static_cast<std::size_t>(n));
          continue;
        }
        const bool hungUp = (fds[1].revents & (POLLHUP | POLLERR)) != 0;
        if ((n == 0 && !hungUp) || (n < 0 && (errno == EAGAIN || errno == EINTR))) continue;
        Closed(n == 0 ? std::string("the device hung up") : std::string(std::strerror(errno)));
        return;
      }
      if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        Closed("the device hung up");
        return;
      }
    }
  }
  void Closed(const std::string& why) {
    if (onClosed) onClosed(why);
  }
};

SerialReader::SerialReader(SerialPort& port, BytesHandler onBytes, ClosedHandler onClosed)
    : d_(std::make_unique<Impl>()) {
  d_->port = port.Descriptor();
  d_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (d_->wake < 0)
    zt::Raise(errnum::kInternalError, "The reader of " + port.Path() + " cannot be started.");
  d_->onBytes = std::move(onBytes);
  d_->onClosed = std::move(onClosed);
  d_->thread = std::thread([d = d_.get()] { d->Run(); });
}

SerialReader::~SerialReader() {
  Stop();
  ::close(d_->wake);
}

void SerialReader::Stop() {
  if (!d_->thread.joinable()) return;
  const uint64_t one = 1;
  // The counter cannot overflow with one write; a failed write would leave
  // the thread running, so it is checked.
  if (::write(d_->wake, &one, sizeof one) != static_cast<ssize_t>(sizeof one))
    zt::Report(false, "SerialReader::Stop");
  d_->thread.join();
}

}  // namespace zt::serial
