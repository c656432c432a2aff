// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_RUNLOOP_H
#define PLATFORM_TESTING_RUNLOOP_H

#include <functional>

namespace zt {
class EventLoop;
}

namespace zt::testing {

// Runs the loop until done() holds; false after timeoutMs, so a fault fails
// the test instead of hanging it.
bool RunLoopUntil(zt::EventLoop& loop, const std::function<bool()>& done, int timeoutMs = 20000);
// The same, each pass through the loop's pump as a program's DoEvents runs
// it: the window system's events too (paints, and what waits for them).
bool PumpLoopUntil(zt::EventLoop& loop, const std::function<bool()>& done, int timeoutMs = 20000);

// Looks at done() every millisecond until it holds; false after timeoutMs
// of real time, for what another thread or program brings about.
bool PollUntil(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_RUNLOOP_H
