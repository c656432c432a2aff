// Zandrel Tessaly - GPL-3.0-or-later
// A test program for the test main's own check (testmain_test.cpp): the
// first test leaves a thread running, the next stops it, and the thread a
// test ends itself passes.
#include <gtest/gtest.h>

#include "platform/core/thread.h"

namespace {

zt::Thread& LeftThread() {
  static auto* thread = new zt::Thread;
  return *thread;
}

TEST(Leaver, LeavesAThreadRunning) {
  LeftThread() = zt::Thread([](zt::StopToken stop) { stop.SleepFor(zt::kNoLimit); });
}

TEST(Leaver, StopsTheThreadLeftBefore) {
  LeftThread().RequestStop();
  LeftThread().Join();
}

TEST(Leaver, EndsItsOwnThread) {
  zt::Thread own([](zt::StopToken stop) { stop.SleepFor(zt::kNoLimit); });
  own.RequestStop();
}

}  // namespace
