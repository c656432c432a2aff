// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace zt {

int64_t SteadyClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SteadyClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t timeoutMs, const std::function<bool()>& done) {
  if (timeoutMs < 0) {
    cv.wait(lock, done);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

// One thread's wait.  The advancing thread takes the record's mutex, then
// the waiter's own; the waiter never holds its own mutex while it takes the
// record's, so the two cannot deadlock.
struct ManualClock::Waiter {
  std::mutex mutex;
  bool gone = false;
  std::mutex* waiterMutex;
  std::condition_variable* cv;
};

struct ManualClock::State {
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<Waiter>> waiters;
};

ManualClock::ManualClock() : state_(std::make_unique<State>()) {}
ManualClock::~ManualClock() = default;

void ManualClock::Set(int64_t ms) {
  now_.store(ms);
  std::vector<std::shared_ptr<Waiter>> waiters;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    waiters = state_->waiters;
  }
  for (const auto& w : waiters) {
    std::lock_guard<std::mutex> record(w->mutex);
    if (w->gone) continue;
    // Taking the waiter's mutex orders this notice after its last look at
    // the time, so the notice cannot fall between its check and its wait.
    { std::lock_guard<std::mutex> own(*w->waiterMutex); }
    w->cv->notify_all();
  }
}

int ManualClock::Waiters() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return static_cast<int>(state_->waiters.size());
}

bool ManualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t timeoutMs, const std::function<bool()>& done) {
  if (done()) return true;
  if (timeoutMs == 0) return false;
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  auto waiter = std::make_shared<Waiter>();
  waiter->waiterMutex = lock.mutex();
  waiter->cv = &cv;
  {
    std::lock_guard<std::mutex> g(state_->mutex);
    state_->waiters.push_back(waiter);
  }
  while (!done() && (deadline < 0 || NowMs() < deadline)) cv.wait(lock);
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
  return done();
}

namespace {
SteadyClock& Steady() {
  static SteadyClock c;
  return c;
}
std::atomic<Clock*> gProcessClock{nullptr};
}  // namespace

Clock& ProcessClock() {
  Clock* c = gProcessClock.load();
  return c ? *c : Steady();
}

void SetProcessClock(Clock* clock) { gProcessClock.store(clock); }

Clock& RealClock() { return Steady(); }

}  // namespace zt
