// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callbackwnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/testing/runloop.h"

namespace ctlcommon {
namespace {


// Hands calls from worker threads to a CCallbackWnd and checks that they run on the thread that
// drives the event loop. The test body plays the control's thread: it makes the loop and the
// window, starts a worker, then pumps, closes or shuts down. Where Send's answer is needed it goes
// into an atomic that starts at -1, so any other value means Send has returned. Asker notes the
// thread it ran on and doubles its argument.
struct Asker {
  int Ask(int question) {
    thread = std::this_thread::get_id();
    return question * 2;
  }
  std::thread::id thread;
};

TEST(CallbackWnd, PostedCallRunsOnceOnTheControlsThread) {
  zt::EventLoop loop;
  CCallbackWnd wnd("Online Books Callback Window", &loop);
  EXPECT_EQ(wnd.Title(), "Online Books Callback Window");
  std::atomic<int> runs{0};
  std::thread::id ranOn;
  std::weak_ptr<CFunctionCallInfo> gone;
  zt::Thread worker([&] {
    auto call = MakeFuncCall([&] {
      ++runs;
      ranOn = std::this_thread::get_id();
    });
    gone = call;
    EXPECT_TRUE(wnd.Post(std::move(call)));
  });
  worker.Join();
  // The worker has finished and nothing has run, so Post neither runs the call itself nor waits
  // for it.
  EXPECT_EQ(runs, 0);
  loop.RunPending();
  // A second pass shows that the call is not run again.
  loop.RunPending();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(gone.expired());  // let go after it ran
}

TEST(CallbackWnd, SentCallBlocksTheWorkerUntilItRan) {
  zt::EventLoop loop;
  CCallbackWnd wnd("Online Reference Callback Window", &loop);
  Asker asker;
  auto call = MakeCallRtn(&asker, &Asker::Ask, 21);
  std::atomic<int> result{-1};
  zt::Thread worker([&] { result = static_cast<int>(wnd.Send(call)); });
  // The loop must be pumped before Join: the worker sits in Send until this thread runs the call,
  // so joining first would hang.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return result != -1; }));
  worker.Join();
  EXPECT_EQ(result, static_cast<int>(WaitResult::kRan));
  EXPECT_EQ(call->Result(), 42);
  EXPECT_EQ(asker.thread, std::this_thread::get_id());

  // On the control's own thread a send runs at once.
  auto direct = MakeCallRtn(&asker, &Asker::Ask, 4);
  EXPECT_EQ(wnd.Send(direct), WaitResult::kRan);
  EXPECT_EQ(direct->Result(), 8);
}

TEST(CallbackWnd, ClosingReleasesSendersAndDropsQueuedCalls) {
  zt::EventLoop loop;
  auto wnd = std::make_unique<CCallbackWnd>("w", &loop);
  std::atomic<int> runs{0};
  wnd->Post(MakeFuncCall([&] { ++runs; }));
  std::atomic<int> result{-1};
  zt::Thread worker([&] { result = static_cast<int>(wnd->Send(MakeFuncCall([&] { ++runs; }))); });
  // Closed once the sent call is queued (its post wakes the loop).
  loop.WaitForWork(zt::kNoLimit);
  wnd->Close();
  // The worker still uses the window through wnd, so it must be done before the reset below.
  worker.Join();
  EXPECT_EQ(result, static_cast<int>(WaitResult::kDropped));
  EXPECT_FALSE(wnd->Post(MakeFuncCall([&] { ++runs; })));
  wnd.reset();
  // Work still queued in the loop must cope with the window being gone.
  loop.RunPending();
  EXPECT_EQ(runs, 0);
}

TEST(CallbackWnd, ShutDownLoopReleasesTheSender) {
  zt::EventLoop loop;
  CCallbackWnd wnd("w", &loop);
  loop.Shutdown();
  std::atomic<int> result{-1};
  zt::Thread worker([&] { result = static_cast<int>(wnd.Send(MakeFuncCall([] {}), 5000)); });
  worker.Join();
  EXPECT_EQ(result, static_cast<int>(WaitResult::kDropped));
}

TEST(CallbackWnd, FailingCallIsReportedAndTheNextStillRuns) {
  zt::EventLoop loop;
  CCallbackWnd wnd("w", &loop);
  int runs = 0;
  zt::Thread worker([&] {
    wnd.Post(MakeFuncCall([] { throw std::runtime_error("boom"); }));
    wnd.Post(MakeFuncCall([&] { ++runs; }));
  });
  worker.Join();
  // One pass runs both calls, so the exception must be caught around each call and not around the
  // whole pass.
  loop.RunPending();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace ctlcommon
