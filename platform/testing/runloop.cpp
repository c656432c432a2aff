// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/runloop.h"

#include "platform/core/eventloop.h"
#include "platform/core/thread.h"

namespace zt::testing {

bool RunLoopUntil(zt::EventLoop& loop, const std::function<bool()>& done, int timeoutMs) {
  // The limit is real time whatever clock the loop has: it only keeps a
  // fault from hanging the test.
  Clock& real = RealClock();
  const int64_t until = real.NowMs() + timeoutMs;
  while (!done()) {
    if (real.NowMs() > until) return false;
    if (loop.RunPending() == 0) SleepFor(1, real);
  }
  return true;
}

bool PumpLoopUntil(zt::EventLoop& loop, const std::function<bool()>& done, int timeoutMs) {
  Clock& real = RealClock();
  const int64_t until = real.NowMs() + timeoutMs;
  static const int key = 0;
  while (!done()) {
    if (real.NowMs() > until) return false;
    loop.DoEvents(&key);
    if (!done()) SleepFor(1, real);
  }
  return true;
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
  Clock& real = RealClock();
  const int64_t until = real.NowMs() + timeoutMs;
  while (!done()) {
    if (real.NowMs() > until) return false;
    SleepFor(1, real);
  }
  return true;
}

}  // namespace zt::testing
