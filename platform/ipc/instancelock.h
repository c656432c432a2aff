// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_IPC_INSTANCELOCK_H
#define PLATFORM_IPC_INSTANCELOCK_H

// The single-instance lock: a lock file in a folder of the user, locked
// with flock for as long as the owning process lives.  The kernel drops the
// lock when the process ends, however it ends, so a crash leaves no stale
// lock.  Of several processes that try at the same moment exactly one gets
// it.  A child made by fork does not share its parent's hold: its copy of
// the object lets go of the inherited descriptor without unlocking it.

#include <sys/types.h>
#include <string>

namespace zt::ipc {

class InstanceLock {
 public:
  explicit InstanceLock(std::string path);
  ~InstanceLock();  // releases the lock when held
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { kAcquired, kHeldElsewhere, kUnavailable };
  // Takes the lock when free (also kAcquired when this object held it
  // already); kUnavailable when the lock file cannot be made.  Never waits.
  Result Acquire();
  bool TryAcquire() { return Acquire() == Result::kAcquired; }
  bool Held() const { return fd_ >= 0; }
  void Release();
  const std::string& Path() const { return path_; }

  // The process id written by the holder; 0 when unknown.
  pid_t HolderPid() const;

 private:
  // Drops a descriptor inherited through fork, leaving the parent's lock.
  void ForgetInherited();

  std::string path_;
  int fd_ = -1;
  pid_t owner_ = 0;
};

}  // namespace zt::ipc

#endif  // PLATFORM_IPC_INSTANCELOCK_H
