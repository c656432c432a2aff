// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/thread.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/core/errors.h"

namespace zt {

// One wait on a caller's condition variable.  The stopper takes the
// record's mutex, then the waiter's own; the waiter never holds its own
// mutex while it takes the record's, so the two cannot deadlock, and a
// record marked gone is never touched again.
struct StopWaiter {
  std::mutex mutex;
  bool gone = false;
  std::mutex* waiterMutex = nullptr;
  std::condition_variable* cv = nullptr;
};

struct StopToken::State {
  explicit State(Clock* c) : clock(c) {}
  Clock* clock;
  std::atomic<bool> stop{false};
  std::mutex mutex;  // the sleepers' wait and the list below
  std::condition_variable cv;
  std::vector<std::shared_ptr<StopWaiter>> waiters;

  Clock& TheClock() const { return clock ? *clock : ProcessClock(); }

  void Request() {
    std::vector<std::shared_ptr<StopWaiter>> copy;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stop.exchange(true)) return;
      copy = waiters;
    }
    cv.notify_all();
    for (const auto& w : copy) {
      std::lock_guard<std::mutex> record(w->mutex);
      if (w->gone) continue;
      // Ordered after the waiter's last look at the request.
      { std::lock_guard<std::mutex> own(*w->waiterMutex); }
      w->cv->notify_all();
    }
  }
};

bool StopToken::StopRequested() const { return state_ && state_->stop.load(); }

Clock& StopToken::GetClock() const { return state_ ? state_->TheClock() : ProcessClock(); }

bool StopToken::SleepFor(int64_t timeoutMs) const {
  if (!state_) {
    zt::SleepFor(timeoutMs);
    return false;
  }
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->TheClock().WaitFor(lock, state_->cv, timeoutMs,
                                    [this] { return state_->stop.load(); });
}

bool StopToken::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                        int64_t timeoutMs, const std::function<bool()>& done) const {
  if (!state_) return ProcessClock().WaitFor(lock, cv, timeoutMs, done);
  auto waiter = std::make_shared<StopWaiter>();
  waiter->waiterMutex = lock.mutex();
  waiter->cv = &cv;
  {
    std::lock_guard<std::mutex> g(state_->mutex);
    state_->waiters.push_back(waiter);
  }
  const bool result = state_->TheClock().WaitFor(
      lock, cv, timeoutMs, [&] { return done() || state_->stop.load(); });
  lock.unlock();
  {
    std::lock_guard<std::mutex> record(waiter->mutex);
    waiter->gone = true;
  }
  {
    std::lock_guard<std::mutex> g(state_->mutex);
    auto& v = state_->waiters;
    v.erase(std::remove(v.begin(), v.end(), waiter), v.end());
  }
  lock.lock();
  return result && done();
}

void Thread::Start(std::function<void(StopToken)> body, Clock* clock) {
  state_ = std::make_shared<StopToken::State>(clock);
  thread_ = std::thread([body = std::move(body), token = Token()]() mutable {
    try {
      body(token);
    } catch (...) {
      ReportCurrentException("Thread");
    }
  });
}

Thread::~Thread() {
  if (!thread_.joinable()) return;
  RequestStop();
  if (IsCurrent()) {
    thread_.detach();  // the body ends itself and keeps its own state
    return;
  }
  thread_.join();
}

Thread::Thread(Thread&& other) noexcept
    : state_(std::move(other.state_)), thread_(std::move(other.thread_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    if (thread_.joinable()) {
      RequestStop();
      Join();
    }
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void Thread::RequestStop() {
  if (state_) state_->Request();
}

void Thread::Join() {
  if (thread_.joinable() && !IsCurrent()) thread_.join();
}

void Thread::Detach() {
  if (thread_.joinable()) thread_.detach();
}

void SleepFor(int64_t timeoutMs, Clock& clock) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  clock.WaitFor(lock, cv, timeoutMs, [] { return false; });
}

}  // namespace zt
