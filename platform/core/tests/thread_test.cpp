// Zandrel Tessaly - GPL-3.0-or-later
// The program's threads: stop requests that wake every wait at once, waits
// on a hand-moved clock, failures reported, and the descriptor reader.
#include "platform/core/thread.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/fdreader.h"
#include "platform/testing/clocks.h"

namespace zt {
namespace {

TEST(Thread, AStopWakesASleepAndACallersWaitAtOnce) {
  ManualClock clock;  // never advanced: only the stop can end the waits
  std::atomic<int> slept{-1};
  Thread sleeper([&](StopToken stop) { slept = stop.SleepFor(kNoLimit) ? 1 : 0; }, &clock);

  std::mutex m;
  std::condition_variable cv;
  std::atomic<int> waited{-1};
  Thread waiter(
      [&](StopToken stop) {
        std::unique_lock<std::mutex> lock(m);
        waited = stop.WaitFor(lock, cv, 60000, [] { return false; }) ? 1 : 0;
      },
      &clock);
  while (clock.Waiters() < 2) std::this_thread::yield();
  sleeper.RequestStop();
  waiter.RequestStop();
  sleeper.Join();
  waiter.Join();
  EXPECT_EQ(slept, 1);
  EXPECT_EQ(waited, 0);  // the condition never held
  EXPECT_EQ(clock.NowMs(), 0);
}

TEST(Thread, WaitsEndOnTheHandClockAndATimelyConditionWins) {
  ManualClock clock;
  std::atomic<int> slept{-1};
  Thread sleeper([&](StopToken stop) { slept = stop.SleepFor(5000) ? 1 : 0; }, &clock);
  while (clock.Waiters() == 0) std::this_thread::yield();
  clock.Advance(4999);
  EXPECT_EQ(slept, -1);
  clock.Advance(1);
  sleeper.Join();
  EXPECT_EQ(slept, 0);  // the time ran out, no stop

  std::mutex m;
  std::condition_variable cv;
  bool ready = false;
  std::atomic<int> waited{-1};
  Thread waiter(
      [&](StopToken stop) {
        std::unique_lock<std::mutex> lock(m);
        waited = stop.WaitFor(lock, cv, 5000, [&] { return ready; }) ? 1 : 0;
      },
      &clock);
  while (clock.Waiters() == 0) std::this_thread::yield();
  {
    std::lock_guard<std::mutex> lock(m);
    ready = true;
  }
  cv.notify_all();
  waiter.Join();
  EXPECT_EQ(waited, 1);
}

TEST(Thread, DestroyingStopsAndJoinsAndAStopBeforeTheWaitIsNotLost) {
  std::atomic<bool> ended{false};
  {
    Thread t([&](StopToken stop) {
      while (!stop.SleepFor(kNoLimit)) {
      }
      ended = true;
    });
  }
  EXPECT_TRUE(ended);

  Thread late([](StopToken stop) {
    while (!stop.StopRequested()) std::this_thread::yield();
    EXPECT_TRUE(stop.SleepFor(kNoLimit));  // already asked: returns at once
  });
  late.RequestStop();
  late.Join();
  EXPECT_FALSE(late.Joinable());

  // Moving over a running thread stops it first.
  Thread a([](StopToken stop) { stop.SleepFor(kNoLimit); });
  a = Thread([] {});
  a.Join();
}

TEST(Thread, AFailureInTheBodyIsReportedNotFatal) {
  std::string reported;
  SetReporter([&](bool, std::string_view where) { reported = std::string(where); });
  Thread([] { throw std::runtime_error("broken"); }).Join();
  SetReporter(nullptr);
  EXPECT_EQ(reported, "Thread");
}

// The running threads counted: one counts until its body returns, a
// helper kept for the process does not.
TEST(Thread, ARunningThreadCountsUntilItsBodyReturnsUnlessKeptForTheProcess) {
  const int before = zt::RunningThreads();
  zt::Thread worker([](zt::StopToken stop) { stop.SleepFor(zt::kNoLimit); });
  zt::Thread helper([](zt::StopToken stop) { stop.SleepFor(zt::kNoLimit); });
  EXPECT_EQ(zt::RunningThreads(), before + 2);
  helper.KeepForTheProcess();
  EXPECT_EQ(zt::RunningThreads(), before + 1);
  EXPECT_FALSE(zt::WaitForRunningThreads(before, 0));
  worker.RequestStop();
  EXPECT_TRUE(zt::WaitForRunningThreads(before, 60000, zt::RealClock()));
  helper.RequestStop();
  helper.Join();
  EXPECT_EQ(zt::RunningThreads(), before);
}

// A library that makes its thread asynchronously cancellable (SANE's
// backends do, for their readers) gets deferred cancellation: its call,
// bound as a loaded library binds it, is the program's.
TEST(Thread, ALibrarysThreadAskingForAsynchronousCancellationGetsDeferred) {
  using SetCancelType = int (*)(int, int*);
  const auto set = reinterpret_cast<SetCancelType>(::dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
  ASSERT_NE(set, nullptr);
  int asked = -1, granted = -1, invalid = 0;
  zt::Thread library([&] {
    asked = set(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
    set(PTHREAD_CANCEL_DEFERRED, &granted);
    invalid = set(7, nullptr);
  });
  library.Join();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(granted, PTHREAD_CANCEL_DEFERRED);
  EXPECT_EQ(invalid, EINVAL);
}

TEST(FdReader, HandsOverBytesEndsAtEndOfFileAndStopsAtOnce) {
  int p[2];
  ASSERT_EQ(::pipe2(p, O_CLOEXEC), 0);
  std::mutex m;
  std::string got;
  std::atomic<int> ends{0};
  std::atomic<int> error{-1};
  {
    FdReader reader(
        p[0],
        [&](const char* b, std::size_t n) {
          std::lock_guard<std::mutex> lock(m);
          got.append(b, n);
        },
        [&](int e) {
          error = e;
          ++ends;
        },
        4);
    ASSERT_EQ(::write(p[1], "hello, reader", 13), 13);
    ::close(p[1]);
    EXPECT_TRUE(reader.WaitForEnd(10000));
  }
  ::close(p[0]);
  EXPECT_EQ(got, "hello, reader");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(error, 0);

  // Nothing ever comes: Stop ends it without an end.
  ASSERT_EQ(::pipe2(p, O_CLOEXEC), 0);
  {
    FdReader idle(p[0], [](const char*, std::size_t) {}, [&](int) { ++ends; });
    EXPECT_FALSE(idle.WaitForEnd(0));
    idle.Stop();
    EXPECT_FALSE(idle.Ended());
  }
  // Watched only: the first readiness is the end.
  {
    FdReader watch(p[0], nullptr, [&](int) { ++ends; });
    ASSERT_EQ(::write(p[1], "x", 1), 1);
    EXPECT_TRUE(watch.WaitForEnd(10000));
  }
  ::close(p[0]);
  ::close(p[1]);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace zt
