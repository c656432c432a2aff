// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/callchannel.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace zt {

struct CallCompletion::Impl {
  mutable std::mutex mutex;
  std::condition_variable cv;
  enum { kPending, kRan, kDropped } state = kPending;
  EventLoop* wake = nullptr;
};

CallCompletion::CallCompletion() : d_(std::make_unique<Impl>()) {}
CallCompletion::~CallCompletion() = default;

void CallCompletion::Finish(bool ran) {
  EventLoop* wake;
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    if (d_->state != Impl::kPending) return;
    d_->state = ran ? Impl::kRan : Impl::kDropped;
    wake = d_->wake;
  }
  d_->cv.notify_all();
  if (wake) wake->Wake();
}

bool CallCompletion::Finished() const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  return d_->state != Impl::kPending;
}

void CallCompletion::WakeOnFinish(EventLoop* loop) {
  std::lock_guard<std::mutex> lock(d_->mutex);
  d_->wake = loop;
}

WaitResult CallCompletion::Wait(int timeoutMs) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  ProcessClock().WaitFor(lock, d_->cv, timeoutMs, [this] { return d_->state != Impl::kPending; });
  switch (d_->state) {
    case Impl::kRan: return WaitResult::kRan;
    case Impl::kDropped: return WaitResult::kDropped;
    default: return WaitResult::kTimedOut;
  }
}

namespace {

// One queued call.  Whoever claims it first - the loop running it, the
// channel dropping it, or its own destruction when the loop discards it
// unrun - decides how its completion ends.
struct Packet {
  CallPtr call;
  std::shared_ptr<CallCompletion> done;
  std::atomic<bool> claimed{false};

  ~Packet() {
    if (!claimed.exchange(true) && done) done->Finish(false);
  }
  void Run(const std::string& name) {
    if (claimed.exchange(true)) return;
    Guard(name, [this] { call->Invoke(); });
    if (done) done->Finish(true);
  }
};

}  // namespace

struct CallChannel::State {
  EventLoop* loop;
  std::string name;
  mutable std::mutex mutex;  // guards accepting and pending; held while posting
  bool accepting = true;
  std::deque<std::weak_ptr<Packet>> pending;
};

CallChannel::CallChannel(EventLoop& loop, std::string name)
    : state_(std::make_shared<State>()) {
  state_->loop = &loop;
  state_->name = std::move(name);
}

CallChannel::~CallChannel() { Close(); }

EventLoop& CallChannel::Loop() const { return *state_->loop; }

bool CallChannel::IsOpen() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->accepting;
}

std::shared_ptr<CallCompletion> CallChannel::PostWaitable(CallPtr call) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return EnqueueLocked(std::move(call));
}

std::shared_ptr<CallCompletion> CallChannel::EnqueueLocked(CallPtr call) {
  auto done = std::make_shared<CallCompletion>();
  auto packet = std::make_shared<Packet>();
  packet->call = std::move(call);
  packet->done = done;
  State& s = *state_;
  if (!s.accepting || !packet->call) {
    packet->claimed = true;
    return nullptr;
  }
  while (!s.pending.empty() && s.pending.front().expired()) s.pending.pop_front();
  s.pending.push_back(packet);
  // Posting under the lock keeps Close from letting the loop go while a
  // post is on its way into it.
  const std::string name = s.name;
  s.loop->Post([packet, name] { packet->Run(name); }, name);
  return done;
}

bool CallChannel::Post(CallPtr call) { return PostWaitable(std::move(call)) != nullptr; }

WaitResult CallChannel::Send(CallPtr call, int timeoutMs) {
  bool onLoop;
  {
    // The loop is alive while the channel is open (it is closed first).
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->accepting || !call) return WaitResult::kDropped;
    onLoop = state_->loop->IsLoopThread();
  }
  if (onLoop) {
    Guard(state_->name, [&] { call->Invoke(); });
    return WaitResult::kRan;
  }
  auto done = PostWaitable(std::move(call));
  return done ? done->Wait(timeoutMs) : WaitResult::kDropped;
}

bool CallChannel::PostLast(CallPtr call) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  const bool posted = EnqueueLocked(std::move(call)) != nullptr;
  state_->accepting = false;
  return posted;
}

void CallChannel::Close() {
  std::vector<std::shared_ptr<Packet>> dropped;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->accepting = false;
    for (auto& w : state_->pending) {
      if (auto p = w.lock()) dropped.push_back(std::move(p));
    }
    state_->pending.clear();
  }
  // Released outside the lock: a call object's destructor may post again.
  for (auto& p : dropped) {
    if (!p->claimed.exchange(true) && p->done) p->done->Finish(false);
  }
}


}  // namespace zt
