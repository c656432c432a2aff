// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/eventloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/errors.h"

namespace zt {
namespace {

// Drives EventLoop through its public calls: work is queued with Post or StartTimer and then run
// by RunPending, AdvanceTime, DoEvents or Run. Where times matter, a ManualClock makes them exact,
// because it moves only when a test moves it. The tests cover order across threads, timers,
// failing calls, re-entry, shutdown, the waker and the timing of passes.
TEST(EventLoop, CallsFromWorkersRunInOrderOnTheLoopThread) {
  ManualClock clock;
  EventLoop loop(&clock);
  std::vector<std::pair<int, int>> got;  // (worker, sequence)
  bool allOnLoop = true;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < 200; ++i) {
        loop.Post([&, w, i] {
          // got and allOnLoop need no lock: the posted calls run inside RunPending on this thread,
          // after the workers have been joined.
          allOnLoop = allOnLoop && loop.IsLoopThread();
          got.emplace_back(w, i);
        });
      }
    });
  }
  for (auto& t : workers) t.join();
  loop.RunPending();
  ASSERT_EQ(got.size(), 800u);
  EXPECT_TRUE(allOnLoop);
  int last[4] = {-1, -1, -1, -1};
  for (auto [w, i] : got) {
    // Only the order within one worker is fixed; the four may interleave. Starting from -1, each
    // worker must give 0, 1, 2 and so on up to 199 without a gap.
    EXPECT_EQ(i, last[w] + 1);
    last[w] = i;
  }
}

// A call that runs a pass of its own, as a modal box does, lets the calls
// posted before it run first, and what it posted after them: a progress
// notice posted before the end of a search came last and overwrote the end.
TEST(EventLoop, ANestedPassRunsTheCallsPostedEarlierFirst) {
  ManualClock clock;
  EventLoop loop(&clock);
  std::vector<std::string> ran;
  loop.Post([&] {
    ran.push_back("modal");
    loop.Post([&] { ran.push_back("posted by it"); });
    loop.RunPending();  // the modal box's own loop
  });
  loop.Post([&] { ran.push_back("posted before it"); });
  loop.RunPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"modal", "posted before it", "posted by it"}));
  // A pass runs what waited when it began; what those post waits for the next.
  ran.clear();
  loop.Post([&] {
    ran.push_back("first");
    loop.Post([&] { ran.push_back("next pass"); });
  });
  EXPECT_EQ(loop.RunPending(), 1);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_EQ(loop.RunPending(), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "next pass"}));
}

TEST(EventLoop, TimersFollowTheManualClock) {
  ManualClock clock;
  EventLoop loop(&clock);
  std::vector<int64_t> polls, shots;
  const TimerId poll = loop.StartTimer(5000, true, [&] { polls.push_back(clock.NowMs()); });
  loop.StartTimer(50, false, [&] { shots.push_back(clock.NowMs()); });
  // Stops one millisecond short of the first poll. The single shot still sees 50 and not 4999, so
  // the clock halts at each due time on the way.
  loop.AdvanceTime(4999);
  EXPECT_EQ(shots, (std::vector<int64_t>{50}));
  EXPECT_TRUE(polls.empty());
  // 4999 + 10001 = 15000, so one advance makes the repeating timer due three times.
  loop.AdvanceTime(10001);
  EXPECT_EQ(polls, (std::vector<int64_t>{5000, 10000, 15000}));
  loop.StopTimer(poll);
  loop.AdvanceTime(20000);
  EXPECT_EQ(polls.size(), 3u);
  EXPECT_FALSE(loop.TimerActive(poll));
}

TEST(EventLoop, AFailingCallIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> reports;
  SetReporter([&](bool, std::string_view t) { reports.emplace_back(t); });
  EventLoop loop;
  int ran = 0;
  loop.Post([] { Raise(5, "x"); }, "frmMDI::fileTimer_Timer()");
  loop.Post([&] { ++ran; });
  loop.RunPending();
  // The reporter refers to the local reports, so it is removed before that goes out of scope.
  SetReporter(nullptr);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"frmMDI::fileTimer_Timer()"}));
}

TEST(EventLoop, DoEventsRefusesToReenterTheSameWork) {
  EventLoop loop;
  int depth = 0, maxDepth = 0;
  const int key = 0;
  std::function<void()> work = [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // The work queues itself again, so a nested DoEvents that ran the queue would raise depth to
    // 2. Passing the same key address is what makes the inner call refuse.
    loop.Post(work);
    EXPECT_FALSE(loop.DoEvents(&key));  // already inside
    --depth;
  };
  loop.Post(work);
  EXPECT_TRUE(loop.DoEvents(&key));
  EXPECT_EQ(maxDepth, 1);
}

TEST(EventLoop, ShutdownDropsQueuedAndLaterCalls) {
  EventLoop loop;
  int ran = 0;
  loop.Post([&] { ++ran; });
  loop.Shutdown();
  loop.Post([&] { ++ran; });
  loop.RunPending();
  EXPECT_EQ(ran, 0);
}

TEST(EventLoop, RunBlocksUntilQuitPostedFromAWorker) {
  EventLoop loop;
  std::atomic<int> ran{0};
  std::thread worker([&] {
    loop.Post([&] { ++ran; });
    // Posted behind the counting call, so ran is already 1 when the loop is told to quit.
    loop.Post([&] { loop.Quit(); });
  });
  loop.Run();
  worker.join();
  EXPECT_EQ(ran, 1);
}

class CountingWaker : public Waker {
 public:
  void Wake() override { ++wakes; }
  void ScheduleAt(int64_t ms) override { deadline = ms; }
  std::atomic<int> wakes{0};
  // Starts at a value the test never expects, to tell "not scheduled yet" from the -1 that means
  // no timer is left.
  int64_t deadline = -2;
};

TEST(EventLoop, WakerHearsOfPostsAndDeadlines) {
  ManualClock clock;
  EventLoop loop(&clock);
  CountingWaker waker;
  loop.SetWaker(&waker);
  const int before = waker.wakes;
  loop.Post([] {});
  EXPECT_EQ(waker.wakes, before + 1);
  loop.StartTimer(1000, false, [] {});
  EXPECT_EQ(waker.deadline, 1000);
  loop.AdvanceTime(1000);
  EXPECT_EQ(waker.deadline, -1);
  // waker is declared after loop and so destroyed first; the loop must let go of it before that.
  loop.SetWaker(nullptr);
}

// The longest stretch the loop's thread went without looking at events,
// and what took it: a posted call or a timer, and a call that lets events
// run in the middle of its work, whose two halves are stretches of their
// own.  The calls move the loop's clock by hand as they "work".
TEST(EventLoop, PassTimesTellTheLongestStretchWithoutEventsAndItsCall) {
  ManualClock clock;
  EventLoop loop(&clock);
  loop.Post([&] { clock.Advance(40); }, "Short");
  loop.Post([&] { clock.Advance(300); }, "LayOutParagraph");
  loop.Post([] {}, "Nothing");
  loop.RunPending();
  EventLoop::PassTimes t = loop.Passes();
  EXPECT_EQ(t.passes, 1);
  // 40 + 300 + 0 = 340: the stretch adds up the whole pass, while the name is that of its longest
  // single call.
  EXPECT_EQ(t.longestMs, 340) << "the window waits for every call of the pass";
  EXPECT_EQ(t.longestCall, "LayOutParagraph");

  loop.ResetPasses();
  loop.StartTimer(10, false, [&] { clock.Advance(600); }, "fileTimer");
  clock.Advance(10);
  loop.RunPending();
  EXPECT_EQ(loop.Passes().longestMs, 600);
  EXPECT_EQ(loop.Passes().longestCall, "fileTimer");

  loop.ResetPasses();
  loop.Post(
      [&] {
        clock.Advance(200);
        loop.Post([&] { clock.Advance(100); }, "Inner");
        // Cuts Outer in two: 200 before, 100 for Inner, 250 after. The longest stretch is
        // therefore 250 and not 550.
        loop.DoEvents();
        clock.Advance(250);
      },
      "Outer");
  loop.RunPending();
  t = loop.Passes();
  EXPECT_EQ(t.passes, 3);  // the outer round, DoEvents and its round
  EXPECT_EQ(t.longestMs, 250);
  EXPECT_EQ(t.longestCall, "Outer");

  loop.ResetPasses();
  EXPECT_EQ(loop.Passes().passes, 0);
  EXPECT_EQ(loop.Passes().longestMs, 0);
}

}  // namespace
}  // namespace zt
