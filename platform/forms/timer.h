// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TIMER_H
#define PLATFORM_FORMS_TIMER_H

// A form's timer: while enabled with an interval above 0 it fires Timer
// every Interval ms.  It runs on zt::EventLoop::Ui(), so tests drive it
// with a ManualClock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

class Timer : public Component {
 public:
  Timer(Form& form, std::string name, Control* container = nullptr);
  ~Timer() override;
  const std::string& Name() const { return name_; }
  int32_t Interval() const;
  void SetInterval(int32_t ms);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  std::function<void()> Tick;

 private:
  void Restart();
  Form& form_;
  std::string name_;
  int32_t interval_ = 0;
  bool enabled_ = true;
  uint64_t id_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TIMER_H
