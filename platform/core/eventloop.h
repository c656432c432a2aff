// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_EVENTLOOP_H
#define PLATFORM_CORE_EVENTLOOP_H

// The user-interface thread's loop: calls posted from any thread, and
// timers on a clock that tests can advance by hand.
//
// Workers never touch a window; they Post a call, which the UI thread runs
// in posting order.  Every posted call and timer handler runs under
// zt::Guard, so a failure is reported and the loop goes on.
//
// In the program the forms runtime drives this loop from Qt's (it installs a
// Waker); in tests a ManualClock and RunPending / AdvanceTime drive it with
// no window at all:
//
//   ManualClock clock;
//   EventLoop loop(&clock);
//   loop.StartTimer(5000, true, poll);
//   loop.AdvanceTime(5000);   // poll has run once, at clock time 5000

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/clock.h"

namespace zt {

// Hooks through which another event loop (Qt's) drives this one.  Both may
// be called from any thread.
class Waker {
 public:
  virtual ~Waker() = default;
  // A call was posted: arrange for RunPending to run on the UI thread soon.
  virtual void Wake() = 0;
  // The earliest timer is now due at this clock time (or -1: none).
  virtual void ScheduleAt(int64_t clockMs) = 0;
};

using TimerId = uint64_t;

class EventLoop {
 public:
  // The loop is bound to the thread that creates it.  clock may be null for
  // the process clock (see clock.h); it is not owned.
  explicit EventLoop(Clock* clock = nullptr);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The program's UI loop, installed by the forms runtime when it starts
  // (and by the test main).  Asking for it before one is installed is an
  // error (zt::Error 5): no thread ever becomes the UI thread by asking.
  static EventLoop& Ui();
  static EventLoop* UiOrNull();
  // Not owned; null uninstalls.
  static void InstallUi(EventLoop* loop);

  // The loop of the calling thread: the loop a worker installed with
  // SetCurrent, the UI loop on the UI thread, else null.
  static EventLoop* Current();
  static void SetCurrent(EventLoop* loop);

  bool IsLoopThread() const;
  Clock& GetClock() const;

  // Thread-safe.  name is reported when the call fails.  A call posted after
  // Shutdown is dropped.
  void Post(std::function<void()> call, std::string name = "PostedCall");

  // UI thread only.  A repeating timer fires every intervalMs; a one-shot
  // fires once and is then gone.
  TimerId StartTimer(int64_t intervalMs, bool repeat, std::function<void()> handler,
                     std::string name = "Timer");
  void StopTimer(TimerId id);
  bool TimerActive(TimerId id) const;

  // Runs the posted calls queued so far and the timers due now; returns how
  // many ran.  Calls posted while it runs wait for the next round.
  int RunPending();

  // "Let pending events run": the pump (the windows' events as well, when
  // the forms runtime installed one) or else RunPending, unless the loop is
  // already inside a DoEvents of the same guard key, where it returns false
  // at once.  Loop thread only.
  bool DoEvents(const void* guardKey = nullptr);
  void SetPump(std::function<void()> pump);

  // Blocks the loop's thread until a call is posted, also() holds, or
  // timeoutMs pass on the loop's clock; true unless the time ran out.
  // Wake makes every such wait look at also() again.
  bool WaitForWork(int64_t timeoutMs, const std::function<bool()>& also = nullptr);
  void Wake();

  // ManualClock only: moves the clock forward by ms, firing every timer
  // at its own due time, in order, then runs the posted calls.
  void AdvanceTime(int64_t ms);

  // Blocks running calls and timers until Quit (for programs without Qt).
  void Run();
  void Quit();

  // Drops queued calls and timers; later posts are ignored.
  void Shutdown();

  // Clock time of the next due timer, or -1.
  int64_t NextDeadline() const;

  void SetWaker(Waker* waker);

  // How long the loop's thread went without looking at events, on the
  // loop's clock.  A pass is one RunPending or DoEvents round; a pass
  // nested in another (a call that lets events run) ends the stretch of
  // the one around it, which starts a new stretch when the nested pass
  // returns.  The longest stretch is how long the window went without
  // answering; its call is the posted call or timer that took most of it
  // ("DoEvents": the windows' own events in the pump).  Qt's events run
  // outside the loop's passes (a modal window's own loop) count towards
  // the pass they run in.  Loop thread only.
  struct PassTimes {
    int64_t passes = 0;
    int64_t longestMs = 0;
    std::string longestCall;
  };
  PassTimes Passes() const;
  // Counts afresh from now, in the middle of a pass too.
  void ResetPasses();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt

#endif  // PLATFORM_CORE_EVENTLOOP_H
