// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/serial/serialport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/core/errors.h"

namespace zt::serial {
namespace {

using Clock = std::chrono::steady_clock;

// Opens a tty as an exclusive raw port and moves bytes over it under time limits. Open checks the
// settings before it touches the device, then locks and configures the line. Read and Write try
// the system call first and wait in poll() only when it moved nothing, with the descriptor kept
// non-blocking so that the deadline governs the wait. Hang-ups and line errors become a status for
// the caller, while failures to open are raised as errors. A baud rate outside this table gives 0,
// which Open refuses.
speed_t BaudCode(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

tcflag_t SizeFlag(int bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
  }
}

// Callers pass only the predicate, without a full stop: "does not exist" becomes "The serial port
// /dev/ttyUSB0 does not exist." Since this does not return, Open needs no return after calling it.
[[noreturn]] void Fail(int32_t number, const std::string& path, const std::string& what) {
  zt::Raise(number, "The serial port " + path + " " + what + ".");
}

// Waits for events on fd until the deadline; the poll() revents, 0 when
// the time ran out.
short WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // The time left is worked out again on each turn, so a signal that interrupts poll() does not
    // lengthen the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, events, 0};
    // A deadline already past must become 0, because poll() takes a negative timeout as waiting
    // without limit.
    const int r = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    if (r > 0) return p.revents;
    if (r == 0) return 0;
    // A failing poll() is reported as a line error, so Gone() is true for it and the caller ends
    // with kClosed.
    if (errno != EINTR) return POLLERR;
  }
}

// poll() sets these flags even when they were not asked for, and they count here even beside the
// event that was.
bool Gone(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& path, const PortSettings& settings) {
  const speed_t speed = BaudCode(settings.baud);
  const tcflag_t size = SizeFlag(settings.dataBits);
  if (speed == 0 || size == 0 || (settings.stopBits != 1 && settings.stopBits != 2))
    Fail(errnum::kInvalidCall, path, "cannot be set to " + std::to_string(settings.baud) + " baud, " +
                                         std::to_string(settings.dataBits) + " data bits, " +
                                         std::to_string(settings.stopBits) + " stop bits");
  // O_NONBLOCK also keeps open() from waiting for a carrier, O_NOCTTY keeps the port from becoming
  // the controlling terminal, and O_CLOEXEC keeps it out of programs started later.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the message could change errno.
    const int e = errno;
    if (e == ENOENT || e == ENODEV || e == ENXIO) Fail(errnum::kPathNotFound, path, "does not exist");
    if (e == EACCES || e == EPERM || e == EBUSY) Fail(errnum::kPermissionDenied, path, "cannot be opened (" + std::string(std::strerror(e)) + ")");
    Fail(errnum::kPathFileAccess, path, "cannot be opened (" + std::string(std::strerror(e)) + ")");
  }
  // From here the object owns the descriptor, so an error raised below closes it through the
  // destructor.
  std::unique_ptr<SerialPort> port(new SerialPort(path, fd));
  termios t{};
  // This both proves that the path is a terminal (/dev/null opens but fails here) and fetches the
  // current settings, which the code below changes only in part.
  if (::tcgetattr(fd, &t) != 0) Fail(errnum::kPathFileAccess, path, "is not a serial device");
  // The lock keeps a second user out even where TIOCEXCL does not (root).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0)
    Fail(errnum::kPermissionDenied, path, "is in use by another program");
  ::cfmakeraw(&t);
  // Cleared first so that nothing the line's last user set survives; CSIZE is a mask and must be
  // empty before a size is put in.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL makes the line ignore modem status, so a device that raises no carrier still works;
  // CREAD turns the receiver on.
  t.c_cflag |= size | CREAD | CLOCAL;
  // Even parity is PARENB alone; odd needs PARODD as well.
  if (settings.parity != Parity::kNone) t.c_cflag |= PARENB;
  if (settings.parity == Parity::kOdd) t.c_cflag |= PARODD;
  if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
  if (settings.rtsCts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  if (settings.xonXoff) {
    // With IXON set the line consumes the two characters below, so they do not reach Read as data.
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = settings.xonChar;
    t.c_cc[VSTOP] = settings.xoffChar;
  }
  // With both at 0, read() returns at once with whatever is there, leaving the waiting to poll().
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (::tcsetattr(fd, TCSANOW, &t) != 0)
    Fail(errnum::kInvalidCall, path, "refuses its settings (" + std::string(std::strerror(errno)) + ")");
  return port;
}

SerialPort::~SerialPort() {
  // Closing also gives up the lock taken in Open, so the port can be opened again.
  if (fd_ >= 0) ::close(fd_);
}

std::size_t SerialPort::Write(const void* bytes, std::size_t n, int byteTimeoutMs, IoStatus* status) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t done = 0;
  IoStatus result = IoStatus::kOk;
  auto deadline = Clock::now() + std::chrono::milliseconds(byteTimeoutMs);
  while (done < n) {
    const ssize_t w = ::write(fd_, p + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      // Progress restarts the clock, so the limit is on a stall and not on the whole call: with
      // 200 ms, a long write that keeps moving may take far longer.
      deadline = Clock::now() + std::chrono::milliseconds(byteTimeoutMs);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result = IoStatus::kClosed;
      break;
    }
    // Reached when the output buffer has no room, for instance while flow control holds the line.
    const short r = WaitFor(fd_, POLLOUT, deadline);
    if (Gone(r)) {
      result = IoStatus::kClosed;
      break;
    }
    if (r == 0) {
      result = IoStatus::kTimedOut;
      break;
    }
  }
  if (status != nullptr) *status = result;
  // Counts the bytes the kernel accepted, also after a timeout or hang-up; some may still be
  // queued (see OutputQueued).
  return done;
}

std::size_t SerialPort::Read(void* out, std::size_t n, int totalTimeoutMs, int intervalMs,
                             IoStatus* status) {
  auto* p = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  IoStatus result = IoStatus::kOk;
  const auto end = Clock::now() + std::chrono::milliseconds(totalTimeoutMs);
  while (done < n) {
    const ssize_t r = ::read(fd_, p + done, n - done);
    if (r > 0) {
      done += static_cast<std::size_t>(r);
      continue;
    }
    // A raw line without a minimum count reads 0 when nothing is there; a
    // hang-up shows in poll().
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result = IoStatus::kClosed;
      break;
    }
    auto deadline = end;
    // Once something has come, only the gap counts, capped by the total. With limits of 3000 and
    // 100, a 10-byte reply returns about 100 ms after its last byte.
    if (done > 0) deadline = std::min(end, Clock::now() + std::chrono::milliseconds(intervalMs));
    const short e = WaitFor(fd_, POLLIN, deadline);
    if (Gone(e)) {
      result = IoStatus::kClosed;
      break;
    }
    if (e == 0) {
      // Silence after some bytes is the normal end of a reply and stays kOk, so a short count
      // alone is no error.
      if (done == 0) result = IoStatus::kTimedOut;
      break;
    }
  }
  if (status != nullptr) *status = result;
  return done;
}

int SerialPort::OutputQueued() const {
  int queued = 0;
  return ::ioctl(fd_, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

std::optional<bool> SerialPort::ClearToSend() const {
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) != 0) return std::nullopt;
  return (lines & TIOCM_CTS) != 0;
}

// TCIFLUSH empties the input queue only; output still waiting is kept.
void SerialPort::DiscardInput() { ::tcflush(fd_, TCIFLUSH); }

}  // namespace zt::serial
