// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_UILOOP_H
#define PLATFORM_TESTING_UILOOP_H

// A test's own UI loop for its scope; the one installed before (the test
// main's) comes back afterwards.

#include "platform/core/eventloop.h"

namespace zt::testing {

class ScopedUiLoop {
 public:
  explicit ScopedUiLoop(EventLoop* loop) : previous_(EventLoop::UiOrNull()) {
    EventLoop::InstallUi(loop);
  }
  ~ScopedUiLoop() { EventLoop::InstallUi(previous_); }
  ScopedUiLoop(const ScopedUiLoop&) = delete;
  ScopedUiLoop& operator=(const ScopedUiLoop&) = delete;

 private:
  EventLoop* previous_;
};

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_UILOOP_H
