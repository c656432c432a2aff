// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/requestthreads.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"

namespace lexiqua {
namespace {

struct Worker {
  zt::Thread thread;
  bool done = false;
};

class Registry {
 public:
  bool Start(std::function<void()> body) {
    std::lock_guard lock(mutex_);
    ReapLocked();
    workers_.emplace_back();
    Worker* w = &workers_.back();
    try {
      w->thread = zt::Thread([this, w, body = std::move(body)] {
        zt::Guard("RequestThread", body);
        {
          std::lock_guard l(mutex_);
          w->done = true;
        }
        changed_.notify_all();
      });
    } catch (const std::system_error&) {
      workers_.pop_back();
      return false;
    }
    return true;
  }

  bool WaitAll(int timeoutMs) {
    std::unique_lock lock(mutex_);
    const bool ended = zt::WaitFor(lock, changed_, timeoutMs, [&] {
      for (const Worker& w : workers_) {
        if (!w.done) return false;
      }
      return true;
    });
    ReapLocked();
    return ended;
  }

 private:
  void ReapLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->done) {
        it->thread.Join();  // it has left its body: the join is immediate
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Worker> workers_;  // a list: a running thread keeps its entry's address
};

// Never destroyed: a thread still ending at exit must find it in place.
Registry& TheRegistry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

bool StartRequestThread(std::function<void()> body) { return TheRegistry().Start(std::move(body)); }

bool WaitForRequestThreads(int timeoutMs) { return TheRegistry().WaitAll(timeoutMs); }

}  // namespace lexiqua
