// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_CALLABLETHREAD_H
#define CONTROLS_COMMON_CALLABLETHREAD_H

// The controls' name for the worker thread of platform/core
// (workerthread.h), where it lives.

#include "controls/common/callchannel.h"
#include "platform/core/workerthread.h"

namespace ctlcommon {

using CCallableThread = zt::WorkerThread;

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_CALLABLETHREAD_H
