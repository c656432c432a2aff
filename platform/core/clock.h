// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_CLOCK_H
#define PLATFORM_CORE_CLOCK_H

// Time for timers, time-outs and bounded waits.  Every wait with a limit
// goes through a Clock, so a test that installs a ManualClock decides when
// a time-out is reached by advancing it, instead of sleeping:
//
//   ManualClock clock;
//   ScopedProcessClock use(&clock);       // platform/testing
//   ... a worker waits WaitFor(lock, cv, 5000, done) ...
//   clock.Advance(5000);                  // now its wait ends with false

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace zt {

inline constexpr int64_t kNoLimit = -1;

// Milliseconds on a monotonic clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
  // Waits on cv (lock held, as for std::condition_variable) until done()
  // holds or timeoutMs have passed on this clock (kNoLimit: no limit).
  // Returns done().
  virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                       int64_t timeoutMs, const std::function<bool()>& done) = 0;
};

class SteadyClock final : public Clock {
 public:
  int64_t NowMs() const override;
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t timeoutMs,
               const std::function<bool()>& done) override;
};

// A clock that moves only when told to.  Advancing it wakes every thread
// waiting on it, so their time-outs are judged against the new time.
class ManualClock final : public Clock {
 public:
  ManualClock();
  ~ManualClock() override;
  int64_t NowMs() const override { return now_.load(); }
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t timeoutMs,
               const std::function<bool()>& done) override;
  void Set(int64_t ms);
  void Advance(int64_t ms) { Set(now_.load() + ms); }
  // Threads waiting on this clock right now (tests wait for a worker to
  // reach its wait before advancing).
  int Waiters() const;

 private:
  struct State;
  std::atomic<int64_t> now_{0};
  std::unique_ptr<State> state_;
};

// The clock of every wait and loop that was not given one: the steady
// clock, unless a test installed another.  Not owned; null restores the
// steady clock.
Clock& ProcessClock();
void SetProcessClock(Clock* clock);
// The steady clock whatever the process clock is: only for waits on what
// no hand-moved clock can speed up (another program, a test's safety
// limit), never for the program's own time-outs.
Clock& RealClock();

// Waits on cv for up to timeoutMs on the process clock.
inline bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                    int64_t timeoutMs, const std::function<bool()>& done) {
  return ProcessClock().WaitFor(lock, cv, timeoutMs, done);
}

}  // namespace zt

#endif  // PLATFORM_CORE_CLOCK_H
