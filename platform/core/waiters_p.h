// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_WAITERS_P_H
#define PLATFORM_CORE_WAITERS_P_H

// Threads waiting on condition variables of their own, for another thread
// to wake them all (a clock moved by hand, a stop request).  The waker
// takes a record's mutex, then the waiter's own; the waiter never holds
// its own mutex while it takes the record's, so the two cannot deadlock,
// and a record marked gone is never touched again.

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace zt::detail {

class WaiterList {
 public:
  // Runs wait (which waits on cv with lock held) as a registered waiter.
  template <class Wait>
  auto While(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Wait&& wait) {
    auto waiter = std::make_shared<Waiter>();
    waiter->waiterMutex = lock.mutex();
    waiter->cv = &cv;
    {
      std::lock_guard<std::mutex> g(mutex_);
      waiters_.push_back(waiter);
    }
    auto result = wait();
    lock.unlock();
    {
      std::lock_guard<std::mutex> record(waiter->mutex);
      waiter->gone = true;
    }
    {
      std::lock_guard<std::mutex> g(mutex_);
      waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), waiter), waiters_.end());
    }
    lock.lock();
    return result;
  }

  // Wakes every registered waiter after its last look at what it waits
  // for, so the wake-up cannot fall between its check and its wait.
  void WakeAll() {
    std::vector<std::shared_ptr<Waiter>> copy;
    {
      std::lock_guard<std::mutex> g(mutex_);
      copy = waiters_;
    }
    for (const auto& w : copy) {
      std::lock_guard<std::mutex> record(w->mutex);
      if (w->gone) continue;
      { std::lock_guard<std::mutex> own(*w->waiterMutex); }
      w->cv->notify_all();
    }
  }

  int Count() const {
    std::lock_guard<std::mutex> g(mutex_);
    return static_cast<int>(waiters_.size());
  }

 private:
  struct Waiter {
    std::mutex mutex;
    bool gone = false;
    std::mutex* waiterMutex = nullptr;
    std::condition_variable* cv = nullptr;
  };
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace zt::detail

#endif  // PLATFORM_CORE_WAITERS_P_H
