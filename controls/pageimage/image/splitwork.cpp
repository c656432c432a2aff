// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/splitwork.h"


#include <condition_variable>
#include <exception>
#include <mutex>

#include "controls/pageimage/image/processowned.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace ZNDImage {

namespace {

class Helper {
 public:
  void Run(const std::function<void()>& helperPart, const std::function<void()>& callerPart) {
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) {
      helperPart();
      callerPart();
      return;
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      part_ = &helperPart;
      failure_ = nullptr;
      if (!thread_.Joinable()) thread_ = zt::Thread([this](zt::StopToken stop) { Serve(stop); });
    }
    changed_.notify_all();
    std::exception_ptr mine;
    try {
      callerPart();
    } catch (...) {
      mine = std::current_exception();
    }
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return part_ == nullptr; });
    if (mine) std::rethrow_exception(mine);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Serve(const zt::StopToken& stop) {
    std::unique_lock<std::mutex> guard(lock_);
    while (stop.WaitFor(guard, changed_, zt::kNoLimit, [this] { return part_ != nullptr; })) {
      const std::function<void()>* part = part_;
      guard.unlock();
      std::exception_ptr failure;
      try {
        (*part)();
      } catch (...) {
        failure = std::current_exception();
      }
      guard.lock();
      failure_ = failure;
      part_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex busy_;  // one caller at a time
  std::mutex lock_;
  std::condition_variable changed_;
  const std::function<void()>* part_ = nullptr;  // the helper's, until done
  std::exception_ptr failure_;
  zt::Thread thread_;
};


}  // namespace

void RunSplit(const std::function<void()>& helperPart, const std::function<void()>& callerPart) {
  ProcessOwned<Helper>().Run(helperPart, callerPart);
}

}  // namespace ZNDImage
