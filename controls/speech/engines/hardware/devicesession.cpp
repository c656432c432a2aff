// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/devicesession.h"

#include "controls/common/callchannel.h"
#include "controls/speech/engines/hardware/deviceerrors.h"

namespace vocalon {

// Ties one engine to a link: SendSection activates the client, sends the bytes and then arms the
// watchdog, and replies come back through the client's handlers on loop_. A reply counts only
// while its section number equals section_, which EndSection sets to 0. Posted and timed calls
// hold their own copy of alive_, so they can still read it after the session is gone and then do
// nothing.
CDeviceSession::CDeviceSession(std::shared_ptr<CDeviceLink> link, ReplyHandler onReply,
                               FailureHandler onFailure)
    : loop_(ctlcommon::CurrentThreadLoop()),
      link_(std::move(link)),
      client_(std::make_shared<CDeviceLink::Client>()),
      alive_(std::make_shared<bool>(true)),
      onReply_(std::move(onReply)),
      onFailure_(std::move(onFailure)) {
  if (loop_ == nullptr) loop_ = &zt::EventLoop::Ui();
  client_->loop = loop_;
  client_->onReply = [this](uint64_t section, const DeviceReply& r) {
    // A reply to section 4 still queued when section 5 goes out is dropped here.
    if (section == section_ && section_ != 0 && onReply_) onReply_(r);
  };
  client_->onFailure = [this](int32_t code) {
    Disarm();
    if (onFailure_) onFailure_(code);
  };
}

CDeviceSession::~CDeviceSession() {
  Disarm();
  link_->Deactivate(client_.get());
  // Calls already posted for this client find nothing to run.
  client_->onReply = nullptr;
  client_->onFailure = nullptr;
  *alive_ = false;
}

void CDeviceSession::SendSection(std::string bytes, int budgetMs) {
  section_ = link_->Activate(client_);
  if (!link_->Send(std::move(bytes))) {
    PostLocal([this] {
      // Goes through the client's handler rather than onFailure_, so that a watchdog left from an
      // earlier section is stopped too.
      if (client_->onFailure) client_->onFailure(kErrDeviceLost);
    });
    return;
  }
  Arm(budgetMs);
}

void CDeviceSession::EndSection() {
  link_->Deactivate(client_.get());
  section_ = 0;
  Disarm();
}

void CDeviceSession::Arm(int ms) {
  Disarm();
  watchdog_ = loop_->StartTimer(
      ms, false,
      [this, alive = alive_] {
        if (!*alive) return;
        // The id is cleared before the handler runs: a handler that calls Arm must not have its
        // new timer id wiped afterwards.
        watchdog_ = 0;
        if (onFailure_) onFailure_(kErrDeviceStalled);
      },
      "CDeviceSession::Watchdog");
}

void CDeviceSession::Disarm() {
  if (watchdog_ != 0) loop_->StopTimer(watchdog_);
  watchdog_ = 0;
}

void CDeviceSession::PostLocal(std::function<void()> call) {
  loop_->Post(
      [alive = alive_, call = std::move(call)] {
        if (*alive) call();
      },
      "CDeviceSession");
}

}  // namespace vocalon
