// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_CALLBACKWND_H
#define CONTROLS_COMMON_CALLBACKWND_H

// The control's callback road: worker threads hand it packaged calls, and
// each runs on the control's own thread (the loop the object was made on),
// so every event and every change of shared state happens there.  A posted
// call runs once and is then let go; a sent call blocks the sender until it
// ran, and the sender reads its result afterwards.  Closing (or destroying)
// it drops the calls still queued and releases their senders.

#include <memory>
#include <string>

#include "controls/common/callchannel.h"

namespace ctlcommon {

class CCallbackWnd {
 public:
  // loop: the control's thread loop (null: the program's UI loop).
  explicit CCallbackWnd(std::string title, zt::EventLoop* loop = nullptr);
  ~CCallbackWnd();
  CCallbackWnd(const CCallbackWnd&) = delete;
  CCallbackWnd& operator=(const CCallbackWnd&) = delete;

  const std::string& Title() const { return title_; }

  // Any thread.  False once closed.
  bool Post(CallPtr call);
  // Any thread but the control's own (where it runs the call at once).
  WaitResult Send(CallPtr call, int timeoutMs = kInfinite);
  void Close();

 private:
  std::string title_;
  std::unique_ptr<CallChannel> channel_;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_CALLBACKWND_H
