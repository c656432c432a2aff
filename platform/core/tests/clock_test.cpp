// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/callchannel.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/testing/clocks.h"

namespace zt {
namespace {

// Checks the manual clock, the identity and pump of the UI loop, and the cut-off of a call
// channel. Where a test blocks a second thread on the clock, it watches Waiters() until that
// thread is waiting before it moves time or signals, so no real delay is needed. The loop tests
// count on a UI loop installed beforehand, and the one that takes it out must put it back for the
// tests after it.
TEST(ManualClock, AWaitEndsWhenTheClockReachesItsLimitAndNotBefore) {
  ManualClock clock;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  // -1 while the wait lasts, then 1 if the condition held or 0 if the limit was reached.
  std::atomic<int> result{-1};
  std::thread waiter([&] {
    std::unique_lock<std::mutex> lock(m);
    result = clock.WaitFor(lock, cv, 1000, [&] { return done; }) ? 1 : 0;
  });
  while (clock.Waiters() == 0) std::this_thread::yield();
  clock.Advance(999);
  EXPECT_EQ(result, -1);
  clock.Advance(1);
  waiter.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(clock.Waiters(), 0);
}

TEST(ManualClock, AWaitEndsAtOnceWhenItsConditionHolds) {
  ManualClock clock;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread waiter([&] {
    std::unique_lock<std::mutex> lock(m);
    EXPECT_TRUE(clock.WaitFor(lock, cv, kNoLimit, [&] { return done; }));
  });
  while (clock.Waiters() == 0) std::this_thread::yield();
  {
    // Set under the waiter's mutex, so the change cannot fall between its test of the condition
    // and its sleep.
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  waiter.join();
  // Time never moved, so the condition alone ended the wait.
  EXPECT_EQ(clock.NowMs(), 0);
}

TEST(ManualClock, CompletionWaitsRunOnTheProcessClock) {
  ManualClock clock;
  testing::ScopedProcessClock use(&clock);
  CallCompletion done;
  // Arranged first, because Wait blocks this thread, which then could not move the clock.
  auto advance = testing::AdvanceOnceWaiting(clock, 60000);
  EXPECT_EQ(done.Wait(60000), WaitResult::kTimedOut);
  advance.Join();
  done.Finish(true);
  // A wait that timed out does not use up the completion: a later finish is still seen, even with
  // a limit of 0.
  EXPECT_EQ(done.Wait(0), WaitResult::kRan);
}

TEST(EventLoopThreads, TheUiLoopIsTheInstalledOneAndNoThreadClaimsItByAsking) {
  EventLoop* installed = EventLoop::UiOrNull();
  ASSERT_NE(installed, nullptr);  // the test main's
  EventLoop::InstallUi(nullptr);
  EXPECT_THROW(EventLoop::Ui(), Error);
  EXPECT_EQ(EventLoop::Current(), nullptr);
  EventLoop::InstallUi(installed);
  EXPECT_EQ(EventLoop::Current(), installed);
  // Starts non-null, so the null found later must come from the worker.
  EventLoop* seenOnWorker = installed;
  std::thread([&] { seenOnWorker = EventLoop::Current(); }).join();
  EXPECT_EQ(seenOnWorker, nullptr);
}

TEST(EventLoopThreads, DoEventsUsesTheInstalledPumpOnce) {
  EventLoop loop;
  int pumped = 0;
  const int key = 0;
  loop.SetPump([&] {
    ++pumped;
    // The inner call with the same key is refused, which keeps the pump from entering itself
    // again.
    EXPECT_FALSE(loop.DoEvents(&key));
  });
  EXPECT_TRUE(loop.DoEvents(&key));
  EXPECT_EQ(pumped, 1);
}

TEST(CallChannel, NothingIsTakenAfterTheLastCall) {
  EventLoop loop;
  CallChannel channel(loop, "test");
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0};
  int ran = 0;
  bool lastRan = false;
  bool ranAfterLast = false;
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    posters.emplace_back([&] {
      while (!stop) {
        if (channel.Post(MakeFuncCall([&] {
              ++ran;
              if (lastRan) ranAfterLast = true;
            }))) {
          ++accepted;
        }
      }
    });
  }
  while (accepted < 1000) std::this_thread::yield();
  // The posters are still running here, so calls compete with the last one for their place.
  ASSERT_TRUE(channel.PostLast(MakeFuncCall([&] { lastRan = true; })));
  stop = true;
  for (auto& t : posters) t.join();
  // Run after the joins, when accepted can no longer grow. The last call does not add to ran, so
  // the two counts must match exactly.
  loop.RunPending();
  EXPECT_TRUE(lastRan);
  EXPECT_FALSE(ranAfterLast);
  EXPECT_EQ(ran, accepted.load());
}

}  // namespace
}  // namespace zt
