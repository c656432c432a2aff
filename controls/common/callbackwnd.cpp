// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callbackwnd.h"

#include "platform/core/eventloop.h"

namespace ctlcommon {

// title_ must stay declared before channel_: the channel takes its name from the member, because
// the parameter has already been moved from by then.
CCallbackWnd::CCallbackWnd(std::string title, zt::EventLoop* loop)
    : title_(std::move(title)),
      channel_(std::make_unique<CallChannel>(loop ? *loop : zt::EventLoop::Ui(), title_)) {}

CCallbackWnd::~CCallbackWnd() { channel_->Close(); }

bool CCallbackWnd::Post(CallPtr call) { return channel_->Post(std::move(call)); }

WaitResult CCallbackWnd::Send(CallPtr call, int timeoutMs) {
  return channel_->Send(std::move(call), timeoutMs);
}

void CCallbackWnd::Close() { channel_->Close(); }

}  // namespace ctlcommon
