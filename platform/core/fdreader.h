// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_FDREADER_H
#define PLATFORM_CORE_FDREADER_H

// A thread that waits in poll() on one descriptor and on an eventfd of its
// own, and hands what arrives to a handler.  Stop wakes it at once and
// joins it: no blocking read to interrupt, no thread left behind.  Waits
// for the end run on the process clock.
//
//   FdReader reader(pipeFd,
//                   [&](const char* bytes, std::size_t n) { out.append(bytes, n); },
//                   [&](int error) { ... });   // once: 0 at end of file
//   reader.WaitForEnd(10000);
//
// Without a bytes handler the descriptor is only watched: its first
// readiness (a pidfd whose program ended) is its end.  Both handlers run
// on the reader's thread and must not call Stop.  The descriptor is not
// owned.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zt {

class FdReader {
 public:
  using BytesHandler = std::function<void(const char* bytes, std::size_t n)>;
  // 0: end of file or hang-up (or readiness, for a watched descriptor);
  // otherwise the errno of the failed read or wait.
  using EndHandler = std::function<void(int error)>;

  // Starts at once.  zt::Error when the wake-up cannot be made.
  FdReader(int fd, BytesHandler onBytes, EndHandler onEnd, std::size_t bufferBytes = 8192);
  ~FdReader();
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  // Ends the thread and waits for it; no handler runs afterwards.  Later
  // calls do nothing.
  void Stop();
  // Whether the descriptor has ended (the end handler has returned).
  bool Ended() const;
  // Waits up to timeoutMs on the process clock for the end; Ended().
  bool WaitForEnd(int64_t timeoutMs);

 private:
  struct Impl;
  std::shared_ptr<Impl> d_;
};

}  // namespace zt

#endif  // PLATFORM_CORE_FDREADER_H
