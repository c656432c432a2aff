// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>  // flock
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace zt::ipc {

// Holds an exclusive flock on a file that also carries the holder's process id. A descriptor of 0
// or more means held, and owner_ tells which process took it. Acquire and Release first let go of
// a descriptor inherited through fork, so a child never unlocks for its parent.
InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::ForgetInherited() {
  if (fd_ >= 0 && owner_ != ::getpid()) {
    ::close(fd_);  // the lock stays with the other descriptor of the parent
    fd_ = -1;
  }
}

InstanceLock::Result InstanceLock::Acquire() {
  ForgetInherited();
  if (fd_ >= 0) return Result::kAcquired;
  // Owner-only: another account can neither take nor read the lock.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::kUnavailable;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kUnavailable;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter id would keep the last digits of a longer one.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  owner_ = ::getpid();
  return Result::kAcquired;
}

void InstanceLock::Release() {
  ForgetInherited();
  if (fd_ < 0) return;
  // The id goes while the lock is still held; later it could wipe that of the next holder.
  [[maybe_unused]] const int rc = ::ftruncate(fd_, 0);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

pid_t InstanceLock::HolderPid() const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  ::close(fd);
  if (n <= 0) return 0;
  return static_cast<pid_t>(std::strtol(buf, nullptr, 10));
}

}  // namespace zt::ipc
