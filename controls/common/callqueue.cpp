// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callqueue.h"

#include <algorithm>

#include "controls/common/callchannel.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace ctlcommon {

void CCallQueue::Add(CallPtr call) {
  if (call) queue_.Put(std::move(call));
}

bool CCallQueue::RunNext(bool wait) {
  if (running_) return true;
  running_ = true;
  bool ran = false;
  if (CallPtr call = queue_.Get(wait, false)) {
    // It stays at the head while it runs, so a call added meanwhile queues
    // behind it.
    zt::Guard("CCallQueue::RunNext", [&] { call->Invoke(); });
    queue_.Get(false, true);
    ran = true;
  }
  running_ = false;
  return ran;
}

CallPtr DoLater(int64_t delayMs, CallPtr call) {
  zt::EventLoop* loop = CurrentThreadLoop();
  if (!loop || !call) {
    // No box on a thread without a loop: the reporter logs it.
    zt::SetPendingError(zt::errnum::kInvalidCall,
                        "DoLater only works in threads that have a GetMessage loop.");
    zt::Report(false, "Error - Possible Bug");
    zt::ClearPendingError();
    return nullptr;
  }
  // A one-shot timer per call: timers fire by due time, and equal due
  // times in the order they were started.
  loop->StartTimer(std::max<int64_t>(delayMs, 1), false, [call] { call->Invoke(); }, "DoLater");
  return call;
}

}  // namespace ctlcommon
