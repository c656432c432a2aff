// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_CALLCHANNEL_H
#define CONTROLS_COMMON_CALLCHANNEL_H

// The controls' names for the call channels of platform/core
// (callchannel.h, eventloop.h), where they live.

#include "controls/common/functioncallinfo.h"
#include "platform/core/callchannel.h"
#include "platform/core/eventloop.h"

namespace ctlcommon {

using zt::CallChannel;
using zt::CallCompletion;
using zt::kInfinite;
using zt::WaitResult;

inline zt::EventLoop* CurrentThreadLoop() { return zt::EventLoop::Current(); }
inline void SetCurrentThreadLoop(zt::EventLoop* loop) { zt::EventLoop::SetCurrent(loop); }

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_CALLCHANNEL_H
