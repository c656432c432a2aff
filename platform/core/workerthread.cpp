// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/workerthread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"

namespace zt {
namespace {
// How long the destructor waits for a worker that was not shut down.
constexpr int kDestroyWaitMs = 10000;
}  // namespace

struct WorkerThread::Impl {
  EventLoop* owner = nullptr;
  std::shared_ptr<CallChannel> ownerChannel;

  mutable std::mutex mutex;  // guards everything below
  std::condition_variable cv;
  Thread thread;
  std::thread::id workerId;
  std::shared_ptr<CallChannel> workerChannel;
  bool started = false;  // Start was called
  bool running = false;  // InitInstance has answered
  bool ready = false;    // and said yes; cleared when the loop ends
  bool ended = false;    // the worker function has returned
  bool quit = false;     // Shutdown came before the loop started
  std::atomic<bool> hooksAllowed{true};

  std::shared_ptr<CallChannel> Worker() const {
    std::lock_guard<std::mutex> lock(mutex);
    return workerChannel;
  }
};

WorkerThread::WorkerThread(EventLoop* owner) : d_(std::make_shared<Impl>()) {
  d_->owner = owner ? owner : &EventLoop::Ui();
  d_->ownerChannel = std::make_shared<CallChannel>(*d_->owner, "CCallableThread::PostToMainThread");
}

WorkerThread::~WorkerThread() {
  // The derived part is gone: no hook may run on it, and no queued call to
  // the owner may reach it.
  d_->hooksAllowed = false;
  FlushMainThreadCalls();
  bool started;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    started = d_->started;
  }
  if (!started) return;
  const bool onWorker = IsWorkerThread();
  const bool ended = Shutdown(onWorker ? 0 : kDestroyWaitMs) == WaitResult::kRan;
  std::unique_lock<std::mutex> lock(d_->mutex);
  if (onWorker || !d_->ended) {
    // The worker is still inside a call; it keeps its own share of the
    // state and ends on its own.
    d_->thread.Detach();
    lock.unlock();
    if (!ended && !onWorker) {
      SetPendingError(errnum::kInternalError, "worker thread did not end in time");
      Report(false, "CCallableThread::~CCallableThread");
      ClearPendingError();
    }
    return;
  }
  lock.unlock();
  d_->thread.Join();
}

bool WorkerThread::Start(int readyTimeoutMs) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  if (!d_->started) {
    d_->started = true;
    d_->thread = Thread([this, d = d_] { WorkerMain(d); });
  }
  ProcessClock().WaitFor(lock, d_->cv, readyTimeoutMs,
                         [this] { return d_->running || d_->ended; });
  return d_->ready;
}

void WorkerThread::WorkerMain(std::shared_ptr<Impl> d) {
  {
    EventLoop loop;
    EventLoop::SetCurrent(&loop);
    bool quitEarly = false;
    const bool ok = d->hooksAllowed && GuardValue("CCallableThread::InitInstance", false,
                                                      [this] { return InitInstance(); });
    auto channel = std::make_shared<CallChannel>(loop, "CCallableThread::PostToThread");
    {
      std::lock_guard<std::mutex> lock(d->mutex);
      d->workerId = std::this_thread::get_id();
      d->running = true;
      d->ready = ok;
      if (ok) d->workerChannel = channel;
      quitEarly = d->quit;
    }
    d->cv.notify_all();
    if (ok && !quitEarly) loop.Run();
    if (ok) {
      {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ready = false;
      }
      channel->Close();
      if (d->hooksAllowed) {
        Guard("CCallableThread::ExitInstance", [this] { ExitInstance(); });
      }
    }
    channel->Close();
    {
      std::lock_guard<std::mutex> lock(d->mutex);
      d->workerChannel.reset();
    }
    loop.Shutdown();
    EventLoop::SetCurrent(nullptr);
  }
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ended = true;
  }
  d->cv.notify_all();
}

bool WorkerThread::IsReady() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->ready;
}

bool WorkerThread::IsWorkerThread() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->running && d_->workerId == std::this_thread::get_id();
}

std::thread::id WorkerThread::ThreadId() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->workerId;
}

EventLoop& WorkerThread::OwnerLoop() const { return *d_->owner; }

void WorkerThread::KeepForTheProcess() {
  std::lock_guard<std::mutex> lock(d_->mutex);
  d_->thread.KeepForTheProcess();
}

WaitResult WorkerThread::ExecuteInThread(CallPtr call, int timeoutMs) {
  auto worker = d_->Worker();
  return worker ? worker->Send(std::move(call), timeoutMs) : WaitResult::kDropped;
}

bool WorkerThread::PostToThread(CallPtr call) {
  auto worker = d_->Worker();
  return worker && worker->Post(std::move(call));
}

bool WorkerThread::PostToMainThread(CallPtr call) {
  return d_->ownerChannel->Post(std::move(call));
}

void WorkerThread::FlushMainThreadCalls() { d_->ownerChannel->Close(); }

WaitResult WorkerThread::Shutdown(int timeoutMs) {
  if (d_->owner->IsLoopThread()) FlushMainThreadCalls();
  std::shared_ptr<CallChannel> worker;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    worker = d_->workerChannel;
    if (!worker) {
      d_->quit = true;
      if (!d_->started || d_->ended) return WaitResult::kRan;
    }
  }
  if (worker) {
    // Quit runs after every call queued before it.
    EventLoop* loop = &worker->Loop();
    worker->PostLast(MakeFuncCall([loop] { loop->Quit(); }));
  }
  if (IsWorkerThread()) return WaitResult::kRan;
  std::unique_lock<std::mutex> lock(d_->mutex);
  return ProcessClock().WaitFor(lock, d_->cv, timeoutMs, [this] { return d_->ended; })
             ? WaitResult::kRan
             : WaitResult::kTimedOut;
}

void WorkerThread::SendToWorker(CallPtr call) { ExecuteInThread(std::move(call), kInfinite); }

WaitResult WorkerThread::CallOnWorkerAndWait(CallPtr call, int timeoutMs) {
  auto worker = d_->Worker();
  if (!worker) return WaitResult::kDropped;
  if (IsWorkerThread()) return worker->Send(std::move(call));
  auto done = worker->PostWaitable(std::move(call));
  if (!done) return WaitResult::kDropped;
  EventLoop& owner = *d_->owner;
  if (!owner.IsLoopThread()) return done->Wait(timeoutMs);
  // The owner's loop is woken by its own posts and by the end of the call;
  // its calls and due timers run between waits.
  done->WakeOnFinish(&owner);
  Clock& clock = owner.GetClock();
  const int64_t deadline = timeoutMs < 0 ? -1 : clock.NowMs() + timeoutMs;
  for (;;) {
    if (done->Finished()) break;
    const int64_t left = deadline < 0 ? kNoLimit : std::max<int64_t>(0, deadline - clock.NowMs());
    if (left == 0) break;
    int64_t wait = left;
    const int64_t next = owner.NextDeadline();
    if (next >= 0) {
      const int64_t untilTimer = std::max<int64_t>(0, next - clock.NowMs());
      wait = wait < 0 ? untilTimer : std::min(wait, untilTimer);
    }
    if (wait != 0) owner.WaitForWork(wait, [&done] { return done->Finished(); });
    if (done->Finished()) break;
    if (!owner.DoEvents(this)) {
      // A wait nested in one of the owner's calls of this same wait: the
      // outer round pumps, this one only waits.
      done->WakeOnFinish(nullptr);
      return done->Wait(deadline < 0 ? kInfinite
                                     : static_cast<int>(std::max<int64_t>(0, deadline - clock.NowMs())));
    }
  }
  done->WakeOnFinish(nullptr);
  return done->Wait(0);
}

WaitResult WorkerThread::CallOnOwnerAndWait(CallPtr call, int timeoutMs) {
  return d_->ownerChannel->Send(std::move(call), timeoutMs);
}

void WorkerThread::SendToOwner(CallPtr call) { d_->ownerChannel->Send(std::move(call)); }

}  // namespace zt
