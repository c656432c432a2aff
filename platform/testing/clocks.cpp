// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/clocks.h"

namespace zt::testing {

Thread AdvanceOnceWaiting(ManualClock& clock, int64_t ms) {
  return Thread([&clock, ms](StopToken stop) {
    // Time advanced before anyone waits would be lost on a wait that starts counting only
    // afterwards.
    while (clock.Waiters() == 0) {
      if (stop.StopRequested()) return;
      std::this_thread::yield();
    }
    clock.Advance(ms);
  });
}

}  // namespace zt::testing
