// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_CALLQUEUE_H
#define CONTROLS_COMMON_CALLQUEUE_H

// Calls held back and run one at a time on the control's thread, such as
// the control's events while its container has frozen them.  A call added
// while another runs is queued behind it.
//
// DoLater runs a call once after a delay on the calling thread's event loop
// (the UI loop, or a callable thread's own loop); calls due at the same
// time run in the order they were made.

#include <cstdint>

#include "controls/common/functioncallinfo.h"
#include "controls/common/threadfifo.h"

namespace ctlcommon {

class CCallQueue {
 public:
  // Any thread.
  void Add(CallPtr call);
  // Control's thread only.  Runs the oldest call and removes it; true when
  // one ran.  A call that itself asks for the next one gets true and
  // nothing runs.
  bool RunNext(bool wait);

 private:
  bool running_ = false;
  CThreadFIFO<CFunctionCallInfo> queue_;
};

// The call, or null when the calling thread has no event loop (reported,
// and the call neither queued nor run).
CallPtr DoLater(int64_t delayMs, CallPtr call);

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_CALLQUEUE_H
