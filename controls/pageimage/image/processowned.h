// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_PROCESSOWNED_H
#define CONTROLS_PAGEIMAGE_IMAGE_PROCESSOWNED_H

// One object of T for the process, made on first use (from any thread) and
// never destroyed: the helper thread it keeps waits for work until the
// process ends.  A child forked from the process has no thread of the
// parent's object, and may hold the copy of a lock taken at the fork: it
// makes an object of its own.  T starts no thread before it is used.

#include <pthread.h>

#include <atomic>

namespace ZNDImage {

template <class T>
T& ProcessOwned() {
  static std::atomic<T*> current{nullptr};
  static const bool forgetInChild = [] {
    pthread_atfork(nullptr, nullptr, [] { current.store(nullptr); });
    return true;
  }();
  (void)forgetInChild;
  T* object = current.load(std::memory_order_acquire);
  if (object != nullptr) return *object;
  T* fresh = new T;
  if (current.compare_exchange_strong(object, fresh, std::memory_order_acq_rel)) return *fresh;
  delete fresh;  // another thread's came first
  return *object;
}

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_PROCESSOWNED_H
