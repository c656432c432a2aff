// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICESESSION_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICESESSION_H

// CDeviceSession is an engine's side of its device link: the section it
// has sent, the replies of that section (older ones are dropped), and a
// watchdog on the engine's loop that gives the device up when it leaves a
// section unanswered too long.  Made, used and destroyed on the engine's
// thread; the handlers run there too, never after the session is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/speech/engines/hardware/devicelink.h"
#include "platform/core/eventloop.h"

namespace vocalon {

class CDeviceSession {
 public:
  using ReplyHandler = std::function<void(const DeviceReply&)>;
  // A DeviceError: the link's, or kErrDeviceStalled from the watchdog.
  using FailureHandler = std::function<void(int32_t code)>;

  CDeviceSession(std::shared_ptr<CDeviceLink> link, ReplyHandler onReply, FailureHandler onFailure);
  ~CDeviceSession();
  CDeviceSession(const CDeviceSession&) = delete;
  CDeviceSession& operator=(const CDeviceSession&) = delete;

  CDeviceLink& Link() const { return *link_; }
  zt::EventLoop& Loop() const { return *loop_; }

  // Makes this engine the one the device answers and sends bytes; the
  // watchdog allows budgetMs until the first reply.  A device that is gone
  // gets the failure handler (posted, so never inside this call).
  void SendSection(std::string bytes, int budgetMs);
  // The section has ended: replies go nowhere until the next one.
  void EndSection();
  bool InSection() const { return section_ != 0; }

  // (Re)starts the watchdog: the failure handler runs after ms unless
  // Disarm or another Arm comes first.
  void Arm(int ms);
  void Disarm();

  // Runs call on the engine's loop later, unless the session is gone.
  void PostLocal(std::function<void()> call);

 private:
  zt::EventLoop* loop_;
  std::shared_ptr<CDeviceLink> link_;
  std::shared_ptr<CDeviceLink::Client> client_;
  std::shared_ptr<bool> alive_;
  ReplyHandler onReply_;
  FailureHandler onFailure_;
  uint64_t section_ = 0;
  zt::TimerId watchdog_ = 0;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICESESSION_H
