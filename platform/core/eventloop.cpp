// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/eventloop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/errors.h"

namespace zt {

namespace {
// Runs posted calls and timers on one thread and measures how long that thread goes between looks
// at its events. Post queues a call under the mutex and wakes the loop; RunPending takes the
// queue, runs it through Guard, then fires due timers. Run, DoEvents, AdvanceTime or an outside
// loop behind a Waker lead to these rounds. Timers and pass times have no lock and belong to the
// loop's thread, while queue, shut, quit and waker are shared under the mutex.
std::atomic<EventLoop*> gUi{nullptr};
thread_local EventLoop* tCurrent = nullptr;
}  // namespace

struct EventLoop::Impl {
  struct Posted {
    std::function<void()> call;
    std::string name;
  };
  struct Timer {
    int64_t interval;
    bool repeat;
    int64_t due;
    std::function<void()> handler;
    std::string name;
  };

  Clock* clock;
  // Taken at construction, so the loop has to be created on the thread that will run it.
  std::thread::id thread = std::this_thread::get_id();

  mutable std::mutex mutex;  // guards queue, shut, waker, quit
  std::condition_variable cv;
  std::deque<Posted> queue;
  bool shut = false;
  bool quit = false;
  Waker* waker = nullptr;

  // UI thread only.
  std::map<TimerId, Timer> timers;
  // Starts at 1 because EarliestDue returns 0 for "no timer".
  TimerId nextId = 1;
  // Guard keys of the DoEvents calls under way; null is a key like the others.
  std::set<const void*> inDoEvents;
  std::function<void()> pump;

  // The passes under way, innermost last, and the stretch of the
  // innermost since it began or a nested pass returned.  UI thread only.
  struct Pass {
    const std::string* call;  // what runs now: a call, a timer, or the pass itself
    int64_t callFrom;         // since when it runs within this stretch
  };
  std::vector<Pass> passes;
  int64_t stretchFrom = 0;
  // Below zero, so that even a call that took 0 ms gives the stretch a name.
  int64_t stretchTopMs = -1;  // the call that took most of the stretch
  std::string stretchTop;
  PassTimes times;

  // What the running call took of the stretch so far.
  void Credit(int64_t now) {
    // Needs a pass under way. Moving callFrom on to now keeps the same time from being credited
    // twice.
    Pass& p = passes.back();
    if (now - p.callFrom > stretchTopMs) {
      stretchTopMs = now - p.callFrom;
      stretchTop = *p.call;
    }
    p.callFrom = now;
  }
  void EndStretch(int64_t now) {
    Credit(now);
    // The second condition lets the first stretch leave its name even when it took 0 ms.
    if (now - stretchFrom > times.longestMs || times.longestCall.empty()) {
      times.longestMs = now - stretchFrom;
      times.longestCall = stretchTop;
    }
    stretchFrom = now;
    stretchTopMs = -1;
    stretchTop.clear();
  }

  // A pass, for as long as it lives; a call or timer within it is named
  // while it runs.
  class PassScope {
   public:
    PassScope(Impl& d, const std::string* name) : d_(d) {
      const int64_t now = d_.clock->NowMs();
      // Closes the outer pass's stretch before the nested one begins. An outer call that runs 30
      // ms, lets a nested pass run 50 ms and then goes on for 10 ms yields stretches of 30, 50 and
      // 10, so the longest is 50.
      if (!d_.passes.empty()) d_.EndStretch(now);
      d_.passes.push_back({name, now});
      d_.stretchFrom = now;
      ++d_.times.passes;
    }
    ~PassScope() {
      const int64_t now = d_.clock->NowMs();
      d_.EndStretch(now);
      d_.passes.pop_back();
      // EndStretch has already restarted the stretch; this restarts the outer call's share,
      // leaving out the nested pass's time.
      if (!d_.passes.empty()) d_.passes.back().callFrom = now;
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

   private:
    Impl& d_;
  };
  class CallScope {
   public:
    CallScope(Impl& d, const std::string& name) : d_(d) {
      // Outside a pass nothing is measured, and the null outer_ tells the destructor to do
      // nothing.
      if (d_.passes.empty()) return;
      Pass& p = d_.passes.back();
      d_.Credit(d_.clock->NowMs());
      outer_ = p.call;
      // Only the address is kept, so the name must outlive this scope.
      p.call = &name;
    }
    ~CallScope() {
      if (!outer_) return;
      d_.Credit(d_.clock->NowMs());
      d_.passes.back().call = outer_;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    Impl& d_;
    const std::string* outer_ = nullptr;
  };

  int64_t Earliest() const {
    int64_t best = -1;
    for (const auto& [id, t] : timers) {
      if (best < 0 || t.due < best) best = t.due;
    }
    return best;
  }

  void Reschedule() {
    Waker* w;
    {
      std::lock_guard<std::mutex> lock(mutex);
      w = waker;
    }
    // Called after the mutex is released, so a waker may call back into the loop without deadlock.
    if (w) w->ScheduleAt(Earliest());
    cv.notify_all();
  }

  // The due timer (due <= now) with the earliest due time, skipping those in
  // skip; 0 when none.
  TimerId EarliestDue(int64_t now, const std::set<TimerId>& skip) const {
    TimerId best = 0;
    int64_t bestDue = 0;
    for (const auto& [id, t] : timers) {
      // The strict comparison gives equal due times to the lowest id, which is the timer started
      // first.
      if (t.due <= now && !skip.count(id) && (best == 0 || t.due < bestDue)) {
        best = id;
        bestDue = t.due;
      }
    }
    return best;
  }

  // Fires a due timer.  A repeating timer's next tick counts from now,
  // never in a burst to catch up; a one-shot is gone before it runs.
  void Fire(TimerId id, int64_t now) {
    auto it = timers.find(id);
    // Handler and name are copied because the timer may be erased below, or stopped by its own
    // handler while that still runs.
    std::function<void()> handler = it->second.handler;
    const std::string name = it->second.name;
    if (it->second.repeat) {
      // At least 1 ms ahead, since a zero interval would stay due at the same clock time and
      // AdvanceTime would never get past it.
      it->second.due = now + std::max<int64_t>(1, it->second.interval);
    } else {
      timers.erase(it);
    }
    // The new state is in place before the handler runs, so a nested pass does not find this tick
    // still due, and a one-shot is already inactive to its own handler.
    Reschedule();
    CallScope timing(*this, name);
    Guard(name, handler);
  }
};

namespace {
// Named objects that outlive the passes, because Pass stores a pointer to its name.
const std::string kRunPendingPass = "RunPending";
const std::string kDoEventsPass = "DoEvents";
}  // namespace

EventLoop::EventLoop(Clock* clock) : d_(std::make_unique<Impl>()) {
  d_->clock = clock ? clock : &ProcessClock();
}

EventLoop::~EventLoop() {
  EventLoop* self = this;
  // Uninstalls the UI loop only if it is this one. The exchange overwrites self on a mismatch, so
  // a local is used.
  gUi.compare_exchange_strong(self, nullptr);
  if (tCurrent == this) tCurrent = nullptr;
}

EventLoop& EventLoop::Ui() {
  EventLoop* ui = gUi.load();
  if (!ui) Raise(errnum::kInvalidCall, "The user-interface loop is not running yet");
  return *ui;
}

EventLoop* EventLoop::UiOrNull() { return gUi.load(); }

void EventLoop::InstallUi(EventLoop* loop) { gUi.store(loop); }

EventLoop* EventLoop::Current() {
  if (tCurrent) return tCurrent;
  EventLoop* ui = gUi.load();
  return ui && ui->IsLoopThread() ? ui : nullptr;
}

void EventLoop::SetCurrent(EventLoop* loop) { tCurrent = loop; }

bool EventLoop::IsLoopThread() const { return std::this_thread::get_id() == d_->thread; }

Clock& EventLoop::GetClock() const { return *d_->clock; }

void EventLoop::Post(std::function<void()> call, std::string name) {
  Waker* w;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    if (d_->shut) return;
    d_->queue.push_back({std::move(call), std::move(name)});
    // Copied under the lock and called after it, for the same reason as in Reschedule.
    w = d_->waker;
  }
  d_->cv.notify_all();
  if (w) w->Wake();
}

TimerId EventLoop::StartTimer(int64_t intervalMs, bool repeat,
                              std::function<void()> handler, std::string name) {
  const TimerId id = d_->nextId++;
  // A negative interval counts as 0, so the timer is due at once.
  d_->timers[id] = {intervalMs, repeat, d_->clock->NowMs() + std::max<int64_t>(0, intervalMs),
                    std::move(handler), std::move(name)};
  d_->Reschedule();
  return id;
}

void EventLoop::StopTimer(TimerId id) {
  if (d_->timers.erase(id)) d_->Reschedule();
}

bool EventLoop::TimerActive(TimerId id) const { return d_->timers.count(id) != 0; }

int EventLoop::RunPending() {
  std::size_t waiting = 0;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    waiting = d_->queue.size();
  }
  Impl::PassScope pass(*d_, &kRunPendingPass);
  int ran = 0;
  // One call at a time from the front, as many as waited when the pass
  // began (what they post runs in the next pass): a call that runs a pass
  // of its own (a modal box) leaves it the calls posted before its own, in
  // their order, rather than the ones posted after.
  for (std::size_t i = 0; i < waiting; ++i) {
    Impl::Posted p;
    {
      std::lock_guard<std::mutex> lock(d_->mutex);
      if (d_->queue.empty()) break;
      p = std::move(d_->queue.front());
      d_->queue.pop_front();
    }
    Impl::CallScope timing(*d_, p.name);
    Guard(p.name, p.call);
    ++ran;
  }
  // Timers due now, each once per round.
  const int64_t now = d_->clock->NowMs();
  std::set<TimerId> fired;
  while (const TimerId next = d_->EarliestDue(now, fired)) {
    fired.insert(next);
    d_->Fire(next, now);
    ++ran;
  }
  return ran;
}

bool EventLoop::DoEvents(const void* guardKey) {
  if (!d_->inDoEvents.insert(guardKey).second) return false;
  // Without a pump, RunPending opens its own pass inside this one, so the count rises by two.
  Impl::PassScope pass(*d_, &kDoEventsPass);
  if (d_->pump) {
    Guard("DoEvents", d_->pump);
  } else {
    RunPending();
  }
  d_->inDoEvents.erase(guardKey);
  return true;
}

void EventLoop::SetPump(std::function<void()> pump) { d_->pump = std::move(pump); }

// Timers are not part of the condition: one coming due does not end the wait. also() is tested
// together with the queue, under the mutex, so it must not call Post or anything else that locks
// it.
bool EventLoop::WaitForWork(int64_t timeoutMs, const std::function<bool()>& also) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  return d_->clock->WaitFor(lock, d_->cv, timeoutMs, [&] {
    return !d_->queue.empty() || d_->quit || (also && also());
  });
}

// Taking the mutex, even for nothing, means a waiter has either not tested its condition yet or is
// already blocked, so the notification cannot fall between the two.
void EventLoop::Wake() {
  { std::lock_guard<std::mutex> lock(d_->mutex); }
  d_->cv.notify_all();
}

void EventLoop::AdvanceTime(int64_t ms) {
  auto* manual = dynamic_cast<ManualClock*>(d_->clock);
  if (!manual) return;
  const int64_t target = manual->NowMs() + ms;
  RunPending();
  for (;;) {
    const int64_t next = d_->Earliest();
    if (next < 0 || next > target) break;
    // An overdue timer must not turn the clock back.
    if (next > manual->NowMs()) manual->Set(next);
    if (const TimerId id = d_->EarliestDue(manual->NowMs(), {})) {
      // Fire is called outside RunPending here, so it needs a pass of its own to be measured. With
      // a 5000 ms repeating timer, advancing 12000 from 0 stops at 5000 and 10000 before reaching
      // 12000.
      Impl::PassScope pass(*d_, &kRunPendingPass);
      d_->Fire(id, manual->NowMs());
    }
    RunPending();
  }
  manual->Set(target);
  RunPending();
}

void EventLoop::Run() {
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    // Clears an earlier Quit, so only one that comes after this point ends the loop.
    d_->quit = false;
  }
  for (;;) {
    RunPending();
    std::unique_lock<std::mutex> lock(d_->mutex);
    if (d_->quit) return;
    if (!d_->queue.empty()) continue;
    const int64_t next = d_->Earliest();
    const int64_t wait = next < 0 ? kNoLimit : next - d_->clock->NowMs();
    // An overdue timer makes wait zero or negative and goes straight to the next round. With no
    // timer the wait is entered whatever the sign of kNoLimit.
    if (wait != 0 && (next < 0 || wait > 0)) {
      d_->clock->WaitFor(lock, d_->cv, wait, [&] { return d_->quit || !d_->queue.empty(); });
    }
  }
}

void EventLoop::Quit() {
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->quit = true;
  }
  d_->cv.notify_all();
}

void EventLoop::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    // Nothing sets this back, so a shut loop stays shut. Calls that a RunPending under way has
    // already taken still run.
    d_->shut = true;
    d_->queue.clear();
  }
  d_->timers.clear();
  d_->Reschedule();
}

EventLoop::PassTimes EventLoop::Passes() const { return d_->times; }

void EventLoop::ResetPasses() {
  d_->times = {};
  const int64_t now = d_->clock->NowMs();
  d_->stretchFrom = now;
  d_->stretchTopMs = -1;
  d_->stretchTop.clear();
  // The passes under way stay on the stack; only their time so far is dropped, and they are not
  // counted again.
  if (!d_->passes.empty()) d_->passes.back().callFrom = now;
}

int64_t EventLoop::NextDeadline() const { return d_->Earliest(); }

void EventLoop::SetWaker(Waker* waker) {
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->waker = waker;
  }
  if (waker) {
    // Tells a new waker about timers and calls that were there before it. The waker is not owned,
    // and Post calls it outside the lock, so it must outlive posts still under way.
    waker->ScheduleAt(d_->Earliest());
    waker->Wake();
  }
}

}  // namespace zt
