// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callablethread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace ctlcommon {
namespace {
// How long the destructor waits for a worker that was not shut down.
constexpr int kDestroyWaitMs = 10000;
// The longest single wait in CallOnWorkerAndWait before the owner's loop gets a turn.
constexpr int kSliceMs = 100;
}  // namespace

// Shared by the object and the worker function, so a worker detached by the destructor still has
// its mutex and flags. Apart from ready and hooksAllowed, the flags are raised once and never
// lowered: one object runs at most one thread.
struct CCallableThread::Impl {
  zt::EventLoop* owner = nullptr;
  std::shared_ptr<CallChannel> ownerChannel;

  mutable std::mutex mutex;  // guards everything below
  std::condition_variable cv;
  std::thread thread;
  std::thread::id workerId;
  std::shared_ptr<CallChannel> workerChannel;
  bool started = false;  // Start was called
  bool running = false;  // InitInstance has answered
  bool ready = false;    // and said yes; cleared when the loop ends
  bool ended = false;    // the worker function has returned
  bool quit = false;     // Shutdown came before the loop started
  std::atomic<bool> hooksAllowed{true};

  // Hands out a share of the channel, so that callers can wait on it without holding the mutex,
  // which the worker needs in order to end.
  std::shared_ptr<CallChannel> Worker() const {
    std::lock_guard<std::mutex> lock(mutex);
    return workerChannel;
  }
};

CCallableThread::CCallableThread(zt::EventLoop* owner) : d_(std::make_shared<Impl>()) {
  d_->owner = owner ? owner : &zt::EventLoop::Ui();
  d_->ownerChannel = std::make_shared<CallChannel>(*d_->owner, "CCallableThread::PostToMainThread");
}

CCallableThread::~CCallableThread() {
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
  // ended is read again under the lock, for a worker that finished just after the wait gave up. A
  // thread cannot join itself, and destroying a std::thread that is still joinable terminates the
  // program, hence the detach.
  if (onWorker || !d_->ended) {
    // The worker is still inside a call; it keeps its own share of the
    // state and ends on its own.
    d_->thread.detach();
    lock.unlock();
    if (!ended && !onWorker) {
      zt::SetPendingError(zt::errnum::kInternalError, "worker thread did not end in time");
      zt::Report(false, "CCallableThread::~CCallableThread");
      zt::ClearPendingError();
    }
    return;
  }
  lock.unlock();
  if (d_->thread.joinable()) d_->thread.join();
}

// Only the first call makes a thread; a later one waits for the same answer and gives false once
// the loop has ended. After a timeout, false may just mean that InitInstance is still at work.
bool CCallableThread::Start(int readyTimeoutMs) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  if (!d_->started) {
    d_->started = true;
    d_->thread = std::thread(&CCallableThread::WorkerMain, this, d_);
  }
  auto answered = [this] { return d_->running || d_->ended; };
  if (readyTimeoutMs < 0) {
    d_->cv.wait(lock, answered);
  } else {
    d_->cv.wait_for(lock, std::chrono::milliseconds(readyTimeoutMs), answered);
  }
  return d_->ready;
}

void CCallableThread::WorkerMain(std::shared_ptr<Impl> d) {
  {
    zt::EventLoop loop;
    SetCurrentThreadLoop(&loop);
    bool quitEarly = false;
    const bool ok = d->hooksAllowed && zt::GuardValue("CCallableThread::InitInstance", false,
                                                      [this] { return InitInstance(); });
    auto channel = std::make_shared<CallChannel>(loop, "CCallableThread::PostToThread");
    {
      // The channel is published and quit is read under one lock: an earlier Shutdown has left
      // quit set, a later one finds the channel, so no request to end is lost.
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
        zt::Guard("CCallableThread::ExitInstance", [this] { ExitInstance(); });
      }
    }
    channel->Close();
    {
      std::lock_guard<std::mutex> lock(d->mutex);
      d->workerChannel.reset();
    }
    loop.Shutdown();
    SetCurrentThreadLoop(nullptr);
  }
  {
    // Set only after the block above has destroyed the loop, so whoever sees it knows the loop is
    // gone. The worker's own share d keeps the mutex and the condition variable alive through the
    // notify.
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ended = true;
  }
  d->cv.notify_all();
}

bool CCallableThread::IsReady() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->ready;
}

bool CCallableThread::IsWorkerThread() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->running && d_->workerId == std::this_thread::get_id();
}

std::thread::id CCallableThread::ThreadId() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->workerId;
}

zt::EventLoop& CCallableThread::OwnerLoop() const { return *d_->owner; }

// The channel exists only from a successful InitInstance until the worker gives it up; outside
// that time a call is dropped, not kept for later.
WaitResult CCallableThread::ExecuteInThread(CallPtr call, int timeoutMs) {
  auto worker = d_->Worker();
  return worker ? worker->Send(std::move(call), timeoutMs) : WaitResult::kDropped;
}

bool CCallableThread::PostToThread(CallPtr call) {
  auto worker = d_->Worker();
  return worker && worker->Post(std::move(call));
}

bool CCallableThread::PostToMainThread(CallPtr call) {
  return d_->ownerChannel->Post(std::move(call));
}

void CCallableThread::FlushMainThreadCalls() { d_->ownerChannel->Close(); }

WaitResult CCallableThread::Shutdown(int timeoutMs) {
  // The owner's loop stands still during the wait below, so a worker call waiting for the owner
  // could hold up the end. The closing is for good: the channel is made once, in the constructor.
  if (d_->owner->IsLoopThread()) FlushMainThreadCalls();
  std::shared_ptr<CallChannel> worker;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    worker = d_->workerChannel;
    if (!worker) {
      // quit stays set, so a Start that comes later still runs InitInstance but skips the loop.
      d_->quit = true;
      if (!d_->started || d_->ended) return WaitResult::kRan;
    }
  }
  if (worker) {
    // Quit runs after every call queued before it.
    zt::EventLoop* loop = &worker->Loop();
    worker->PostLast(MakeFuncCall([loop] { loop->Quit(); }));
  }
  // The worker cannot wait for its own end; here kRan means that the request was made, not that
  // the thread has ended.
  if (IsWorkerThread()) return WaitResult::kRan;
  std::unique_lock<std::mutex> lock(d_->mutex);
  auto ended = [this] { return d_->ended; };
  if (timeoutMs < 0) {
    d_->cv.wait(lock, ended);
    return WaitResult::kRan;
  }
  return d_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended) ? WaitResult::kRan
                                                                           : WaitResult::kTimedOut;
}

void CCallableThread::SendToWorker(CallPtr call) { ExecuteInThread(std::move(call), kInfinite); }

WaitResult CCallableThread::CallOnWorkerAndWait(CallPtr call, int timeoutMs) {
  auto worker = d_->Worker();
  if (!worker) return WaitResult::kDropped;
  // On the worker, the sliced wait would block the very thread that has to run the call.
  if (IsWorkerThread()) return worker->Send(std::move(call));
  auto done = worker->PostWaitable(std::move(call));
  if (!done) return WaitResult::kDropped;
  const auto start = std::chrono::steady_clock::now();
  int remaining = timeoutMs;
  for (;;) {
    const int slice = remaining < 0 ? kSliceMs : std::min(remaining, kSliceMs);
    const WaitResult r = done->Wait(slice);
    if (r != WaitResult::kTimedOut || remaining == 0) return r;
    // The call may itself need the owner, so the owner's loop gets a turn between slices; one long
    // wait could leave both threads waiting for each other.
    if (d_->owner->IsLoopThread()) d_->owner->DoEvents(this);
    if (remaining > 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start).count();
      // Counted from the start, so time spent in DoEvents is charged too. A limit of 250 gives
      // slices of about 100, 100 and 50, then a last look of 0 that catches a call finished during
      // DoEvents.
      remaining = static_cast<int>(std::max<int64_t>(0, timeoutMs - spent));
    }
  }
}

WaitResult CCallableThread::CallOnOwnerAndWait(CallPtr call, int timeoutMs) {
  return d_->ownerChannel->Send(std::move(call), timeoutMs);
}

void CCallableThread::SendToOwner(CallPtr call) { d_->ownerChannel->Send(std::move(call)); }

}  // namespace ctlcommon
