// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/fdreader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/thread.h"

namespace zt {

// Reads a descriptor on a thread of its own and hands the bytes to onBytes and the end to onEnd,
// both called on that thread. The thread polls the descriptor together with an eventfd that Stop
// writes to, so a blocked wait can be broken off. Stop joins the thread, so neither handler may
// call it. A reader ended by Stop calls no onEnd and does not set ended.
struct FdReader::Impl {
  int fd = -1;
  int wake = -1;
  BytesHandler onBytes;
  EndHandler onEnd;
  std::size_t bufferBytes = 0;
  Thread thread;

  mutable std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;

  void Run() {
    std::vector<char> buffer(bufferBytes);
    for (;;) {
      pollfd fds[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        End(errno);
        return;
      }
      // Looked at before the data, so Stop wins over bytes still waiting.
      if (fds[0].revents != 0) return;  // Stop
      const short ready = fds[1].revents;
      if (ready == 0) continue;
      // Without a byte handler the first event ends the reader with error 0, and nothing is read.
      if (!onBytes) {
        End(0);
        return;
      }
      if ((ready & POLLNVAL) != 0) {
        End(EBADF);
        return;
      }
      // A hang-up can arrive with bytes still unread, so it is read as well: the rest is delivered
      // first, and a later read of 0 ends the reader.
      if ((ready & POLLIN) != 0 || (ready & (POLLHUP | POLLERR)) != 0) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
          onBytes(buffer.data(), static_cast<std::size_t>(n));
          continue;
        }
        // A terminal may answer 0 without having hung up.
        const bool hungUp = (ready & (POLLHUP | POLLERR)) != 0;
        if ((n == 0 && !hungUp) || (n < 0 && (errno == EAGAIN || errno == EINTR))) continue;
        End(n == 0 ? 0 : errno);
        return;
      }
    }
  }

  void End(int error) {
    // Runs before ended is set and without the mutex, so once WaitForEnd returns true the handler
    // has finished.
    if (onEnd) onEnd(error);
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    changed.notify_all();
  }
};

FdReader::FdReader(int fd, BytesHandler onBytes, EndHandler onEnd, std::size_t bufferBytes)
    : d_(std::make_shared<Impl>()) {
  d_->fd = fd;
  d_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (d_->wake < 0) Raise(errnum::kInternalError, "A descriptor's reader cannot be started.");
  d_->onBytes = std::move(onBytes);
  d_->onEnd = std::move(onEnd);
  d_->bufferBytes = bufferBytes > 0 ? bufferBytes : 1;
  // Started last, because Run reads the fields without a lock. The raw pointer holds because the
  // destructor joins the thread before d_ goes.
  d_->thread = Thread([d = d_.get()] { d->Run(); });
}

FdReader::~FdReader() {
  // Must precede the close, as the thread still polls this descriptor. The caller's fd is left
  // open.
  Stop();
  ::close(d_->wake);
}

void FdReader::Stop() {
  if (!d_->thread.Joinable()) return;
  // An eventfd takes exactly eight bytes per write.
  const uint64_t one = 1;
  // One write cannot overflow the counter; a failed one would leave the
  // thread running, so it is reported.
  if (::write(d_->wake, &one, sizeof one) != static_cast<ssize_t>(sizeof one))
    Report(false, "FdReader::Stop");
  d_->thread.Join();
}

bool FdReader::Ended() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->ended;
}

bool FdReader::WaitForEnd(int64_t timeoutMs) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  return WaitFor(lock, d_->changed, timeoutMs, [this] { return d_->ended; });
}

}  // namespace zt
