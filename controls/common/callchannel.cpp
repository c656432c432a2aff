// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callchannel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace ctlcommon {

struct CallCompletion::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  enum { kPending, kRan, kDropped } state = kPending;
};

CallCompletion::CallCompletion() : d_(std::make_unique<Impl>()) {}
CallCompletion::~CallCompletion() = default;

void CallCompletion::Finish(bool ran) {
  {
    std::lock_guard<std::mutex> lock(d_->mutex);
    if (d_->state != Impl::kPending) return;
    d_->state = ran ? Impl::kRan : Impl::kDropped;
  }
  d_->cv.notify_all();
}

WaitResult CallCompletion::Wait(int timeoutMs) {
  std::unique_lock<std::mutex> lock(d_->mutex);
  auto done = [this] { return d_->state != Impl::kPending; };
  if (timeoutMs < 0) {
    d_->cv.wait(lock, done);
  } else {
    d_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
  }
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
    zt::Guard(name, [this] { call->Invoke(); });
    if (done) done->Finish(true);
  }
};

thread_local zt::EventLoop* tCurrentLoop = nullptr;

}  // namespace

struct CallChannel::State {
  zt::EventLoop* loop;
  std::string name;
  mutable std::mutex mutex;  // guards accepting and pending; held while posting
  bool accepting = true;
  std::deque<std::weak_ptr<Packet>> pending;
};

CallChannel::CallChannel(zt::EventLoop& loop, std::string name)
    : state_(std::make_shared<State>()) {
  state_->loop = &loop;
  state_->name = std::move(name);
}

CallChannel::~CallChannel() { Close(); }

zt::EventLoop& CallChannel::Loop() const { return *state_->loop; }

bool CallChannel::IsOpen() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->accepting;
}

std::shared_ptr<CallCompletion> CallChannel::PostWaitable(CallPtr call) {
  auto done = std::make_shared<CallCompletion>();
  auto packet = std::make_shared<Packet>();
  packet->call = std::move(call);
  packet->done = done;
  State& s = *state_;
  std::lock_guard<std::mutex> lock(s.mutex);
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
    zt::Guard(state_->name, [&] { call->Invoke(); });
    return WaitResult::kRan;
  }
  auto done = PostWaitable(std::move(call));
  return done ? done->Wait(timeoutMs) : WaitResult::kDropped;
}

bool CallChannel::PostLast(CallPtr call) {
  const bool posted = Post(std::move(call));
  std::lock_guard<std::mutex> lock(state_->mutex);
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

zt::EventLoop* CurrentThreadLoop() {
  if (tCurrentLoop) return tCurrentLoop;
  zt::EventLoop& ui = zt::EventLoop::Ui();
  return ui.IsLoopThread() ? &ui : nullptr;
}

void SetCurrentThreadLoop(zt::EventLoop* loop) { tCurrentLoop = loop; }

}  // namespace ctlcommon
