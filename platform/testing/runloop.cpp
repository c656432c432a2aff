// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/runloop.h"

#include <chrono>
#include <thread>

#include "platform/core/eventloop.h"

namespace zt::testing {

bool RunLoopUntil(zt::EventLoop& loop, const std::function<bool()>& done, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (loop.RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace zt::testing
