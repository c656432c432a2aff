// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/splitwork.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "controls/pageimage/image/processowned.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace ZNDImage {

namespace {

class Helper {
 public:
  void Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock() || count == 1) {
      for (int b = 0; b < count; ++b) band(b);
      return;
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      job_ = &band;
      count_ = count;
      next_.store(0);
      failure_ = nullptr;
      state_ = State::kPosted;
      if (!thread_.Joinable()) {
        thread_ = zt::Thread([this](zt::StopToken stop) { Serve(stop); });
        thread_.KeepForTheProcess();  // the process's one, waiting for bands
      }
    }
    changed_.notify_all();
    Work(band, count);
    std::unique_lock<std::mutex> guard(lock_);
    if (state_ == State::kPosted) {
      state_ = State::kIdle;  // taken back: the helper never began
    } else {
      changed_.wait(guard, [this] { return state_ == State::kDone; });
      state_ = State::kIdle;
    }
    job_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  enum class State { kIdle, kPosted, kTaken, kDone };

  void Work(const std::function<void(int)>& band, int count) {
    for (int b; (b = next_.fetch_add(1)) < count;) {
      try {
        band(b);
      } catch (...) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!failure_) failure_ = std::current_exception();
        next_.store(count);  // the bands not yet begun are skipped
      }
    }
  }

  void Serve(const zt::StopToken& stop) {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stop.StopRequested()) {
      // The wait lets go of the lock once more before it returns: the
      // caller may have taken its bands back meanwhile.
      if (!stop.WaitFor(guard, changed_, zt::kNoLimit, [this] { return state_ == State::kPosted; }))
        continue;
      state_ = State::kTaken;
      const std::function<void(int)>& band = *job_;
      const int count = count_;
      guard.unlock();
      Work(band, count);
      guard.lock();
      state_ = State::kDone;
      changed_.notify_all();
    }
  }

  std::mutex busy_;  // one caller at a time
  std::mutex lock_;  // guards what follows but next_
  std::condition_variable changed_;
  State state_ = State::kIdle;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::exception_ptr failure_;
  zt::Thread thread_;
};

}  // namespace

void RunBands(int count, const std::function<void(int band)>& band) {
  ProcessOwned<Helper>().Run(count, band);
}

}  // namespace ZNDImage
