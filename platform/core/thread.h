// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_THREAD_H
#define PLATFORM_CORE_THREAD_H

// A thread of the program's own: every thread that is not a worker with
// its own loop (WorkerThread) is one of these.  It carries a stop request
// that its body sees through a StopToken, and every wait of the body runs
// on a Clock (the process clock unless given one), so a test that installs
// a ManualClock moves the body's time by hand and never sleeps:
//
//   zt::Thread poller([&](zt::StopToken stop) {
//     while (!stop.SleepFor(5000)) Poll();   // woken at once by a stop
//   });
//   ...
//   poller.Join();   // the destructor also stops and joins
//
// Destroying a joinable Thread asks it to stop and waits for it.  An
// exception that leaves the body is reported (zt::ReportCurrentException)
// and ends the thread, never the program.
//
// No thread of the process, ours or a library's, is cancelled
// asynchronously: a request for it gets deferred cancellation (thread.cpp).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/core/clock.h"

namespace zt {

// The stop request of one Thread, as its body sees it.  A default token
// never stops.  Copies share the request.
class StopToken {
 public:
  StopToken() = default;

  bool StopRequested() const;
  Clock& GetClock() const;

  // Waits up to timeoutMs on the thread's clock (kNoLimit: no limit);
  // true when a stop was asked for (at once when it already was).
  bool SleepFor(int64_t timeoutMs) const;
  // Waits on cv (lock held, as Clock::WaitFor) until done() holds, a stop
  // is asked for, or timeoutMs pass on the thread's clock; returns done().
  // The stop wakes the wait by taking lock's mutex, so whoever asks for
  // the stop must not hold that mutex.
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
               int64_t timeoutMs, const std::function<bool()>& done) const;

 private:
  friend class Thread;
  struct State;
  explicit StopToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class Thread {
 public:
  Thread() = default;
  // Starts body on a new thread.  body takes a StopToken or nothing.
  // clock: the clock of the token's waits (null: the process clock at the
  // time of each wait); not owned.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Thread>>>
  explicit Thread(F&& body, Clock* clock = nullptr) {
    if constexpr (std::is_invocable_v<F&, StopToken>) {
      Start(std::function<void(StopToken)>(std::forward<F>(body)), clock);
    } else {
      Start([b = std::forward<F>(body)](StopToken) mutable { b(); }, clock);
    }
  }
  ~Thread();
  // Moving over a joinable thread first stops and joins it.
  Thread(Thread&& other) noexcept;
  Thread& operator=(Thread&& other) noexcept;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Asks the body to stop and wakes its token waits; does not wait.
  void RequestStop();
  // Waits for the body to return (not from the thread itself).
  void Join();
  // Lets the thread end on its own: only for a body stuck in outside code
  // nothing can wake (a vendor library); what it uses must be its own.
  void Detach();
  // Marks a helper that serves the whole process until it ends (one that
  // waits for work, made once on first use): it is no longer counted
  // among the running threads (RunningThreads).
  void KeepForTheProcess();
  bool Joinable() const { return thread_.joinable(); }
  bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }
  std::thread::id Id() const { return thread_.get_id(); }
  StopToken Token() const { return StopToken(state_); }

 private:
  void Start(std::function<void(StopToken)> body, Clock* clock);
  // Takes the thread of state off the running ones, once.
  static void Uncount(StopToken::State& state);
  std::shared_ptr<StopToken::State> state_;
  std::thread thread_;
};

// How many Threads of the process (WorkerThreads' too) have started and
// not yet returned from their body, detached ones included, those kept for
// the process left out; and a wait until at most atMost are, up to
// timeoutMs on clock (true when they are).  The test programs check with
// them that no test leaves a thread running.
int RunningThreads();
bool WaitForRunningThreads(int atMost, int64_t timeoutMs, Clock& clock = ProcessClock());

// Waits timeoutMs on clock.  For a thread that is not a Thread's body
// (a test's own) and must wait for something no call can wake, such as
// another program.
void SleepFor(int64_t timeoutMs, Clock& clock = ProcessClock());

}  // namespace zt

#endif  // PLATFORM_CORE_THREAD_H
