// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_CLOCKS_H
#define PLATFORM_TESTING_CLOCKS_H

// Time moved by hand in tests: a ManualClock made the process clock for a
// scope, and a helper thread that advances it once someone waits on it, so
// a time-out is reached without sleeping.

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/thread.h"

namespace zt::testing {

class ScopedProcessClock {
 public:
  explicit ScopedProcessClock(Clock* clock) { SetProcessClock(clock); }
  ~ScopedProcessClock() { SetProcessClock(nullptr); }
  ScopedProcessClock(const ScopedProcessClock&) = delete;
  ScopedProcessClock& operator=(const ScopedProcessClock&) = delete;
};

// A thread that waits until a thread waits on clock, then advances it by
// ms.  Join it after the wait under test has returned; destroying it
// unjoined stops its watch.
Thread AdvanceOnceWaiting(ManualClock& clock, int64_t ms);

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_CLOCKS_H
