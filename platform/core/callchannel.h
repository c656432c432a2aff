// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_CALLCHANNEL_H
#define PLATFORM_CORE_CALLCHANNEL_H

// The road by which packaged calls reach one thread: calls posted to a
// channel run on its event loop's thread, one at a time, in posting order.
// This is what stands in for the hidden execute and callback windows.
//
// A poster may wait for its call with a time-out.  Closing the channel
// drops every call still queued without running it and releases their
// waiters (kDropped); later posts are refused.  The waiter and the queued
// call share the completion state, so a waiter that gave up never leaves
// the other side signalling freed memory.

#include <memory>
#include <string>

#include "platform/core/packagedcall.h"

namespace zt {

class EventLoop;

enum class WaitResult {
  kRan,       // the call has run (or the thread has ended, for Shutdown)
  kTimedOut,  // the time ran out; the call may still run later
  kDropped,   // the call was refused or dropped unrun (receiver gone)
};

inline constexpr int kInfinite = -1;

// Completion of one posted call, shared by the waiter and the queue.
class CallCompletion {
 public:
  CallCompletion();
  ~CallCompletion();
  // Waits up to timeoutMs on the process clock (kInfinite: no limit).
  WaitResult Wait(int timeoutMs);
  // Whether the call has run or was dropped, without waiting.
  bool Finished() const;
  void Finish(bool ran);
  // Also wakes loop when the call finishes (a waiter pumping that loop
  // meanwhile).  Not owned; it must outlive the call or be cleared.
  void WakeOnFinish(EventLoop* loop);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

class CallChannel {
 public:
  // The loop must outlive the channel's open life: close the channel before
  // the loop goes.
  CallChannel(EventLoop& loop, std::string name);
  ~CallChannel();
  CallChannel(const CallChannel&) = delete;
  CallChannel& operator=(const CallChannel&) = delete;

  // Thread-safe.  False when the channel no longer takes calls.
  bool Post(CallPtr call);
  // Posts with a completion to wait on; null when refused.
  std::shared_ptr<CallCompletion> PostWaitable(CallPtr call);
  // Posts and waits.  On the loop's own thread the call runs at once (a
  // wait there could never end).
  WaitResult Send(CallPtr call, int timeoutMs = kInfinite);
  // Queues a last call: calls posted before it still run, later posts are
  // refused (the two happen as one step, so no post slips in after it).
  bool PostLast(CallPtr call);
  // Refuses later posts and drops the calls still queued.
  void Close();
  bool IsOpen() const;

  EventLoop& Loop() const;

 private:
  struct State;
  // With the state's mutex held.
  std::shared_ptr<CallCompletion> EnqueueLocked(CallPtr call);
  std::shared_ptr<State> state_;
};

// The loop of the calling thread: a callable thread's own loop on its
// worker, the program's UI loop on the UI thread, else null.
zt::EventLoop* CurrentThreadLoop();
void SetCurrentThreadLoop(zt::EventLoop* loop);

}  // namespace ctlcommon

#endif  // PLATFORM_CORE_CALLCHANNEL_H
