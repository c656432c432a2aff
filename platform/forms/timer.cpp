// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/timer.h"

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"

namespace zt::forms {

// Runs a repeating timer on the UI event loop. Both setters end in Restart, which stops the
// running timer and starts another only when enabled with an interval above 0. The callback holds
// alive_ weakly and checks it before touching the object, so a tick arriving after destruction
// does nothing.
Timer::Timer(Form& form, std::string name, Control*)
    : form_(form), name_(std::move(name)), alive_(std::make_shared<bool>(true)) {}

Timer::~Timer() {
  *alive_ = false;
  if (id_) zt::EventLoop::Ui().StopTimer(id_);
}

int32_t Timer::Interval() const { return interval_; }
void Timer::SetInterval(int32_t ms) {
  interval_ = ms < 0 ? 0 : ms;
  Restart();
}
bool Timer::Enabled() const { return enabled_; }
void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

// Setting Interval or Enabled starts the count again, as in the original.
void Timer::Restart() {
  zt::EventLoop& loop = zt::EventLoop::Ui();
  if (id_) loop.StopTimer(id_);
  // Zero means no timer is running; it must be cleared before the early return, or a stopped id
  // would be stopped again.
  id_ = 0;
  if (!enabled_ || interval_ <= 0) return;
  std::weak_ptr<bool> alive = alive_;
  id_ = loop.StartTimer(
      interval_, true,
      [this, alive] {
        if (auto a = alive.lock(); a && *a && Tick) Tick();
      },
      form_.Name() + "::" + name_ + "_Timer()");
}

}  // namespace zt::forms
