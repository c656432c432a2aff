// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/clock.h"

#include <chrono>

#include "platform/core/waiters_p.h"

namespace zt {

// Provides the real and the hand-moved clock and chooses which one ProcessClock returns. Waiters
// on a ManualClock sleep without a time limit, so they notice a time-out only when Set wakes them.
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

struct ManualClock::State {
  detail::WaiterList waiters;
};

ManualClock::ManualClock() : state_(std::make_unique<State>()) {}
ManualClock::~ManualClock() = default;

void ManualClock::Set(int64_t ms) {
  now_.store(ms);
  // Woken after the new time is stored; a waiter waking earlier would see the old time and sleep
  // again.
  state_->waiters.WakeAll();
}

int ManualClock::Waiters() const { return state_->waiters.Count(); }

bool ManualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t timeoutMs, const std::function<bool()>& done) {
  if (done()) return true;
  if (timeoutMs == 0) return false;
  // Fixed once on entry: at time 2000 a wait of 5000 ends at 7000, however often the thread is
  // woken.
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  state_->waiters.While(lock, cv, [&] {
    while (!done() && (deadline < 0 || NowMs() < deadline)) cv.wait(lock);
    return true;
  });
  // Asked again, so a condition met just as the time ran out still counts.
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
