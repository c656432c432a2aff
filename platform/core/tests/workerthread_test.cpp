// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/workerthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/eventloop.h"
#include "platform/testing/clocks.h"
#include "platform/testing/runloop.h"

namespace zt {
namespace {

// A gate a worker call can be held at.
class Gate {
 public:
  // Announces the arrival under the lock before blocking, so a thread in WaitEntered wakes while
  // this one is still held. The predicate tests open_, so a gate opened beforehand lets the caller
  // straight through.
  void Wait() {
    std::unique_lock<std::mutex> lock(m_);
    entered_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return open_; });
  }
  // Returns once a call has reached the gate. Tests use it to be sure the worker is occupied, not
  // merely that the call was queued.
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return entered_; });
  }
  // Opens the gate for good: nothing sets open_ back, so later calls to Wait pass without
  // blocking.
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  // Shared by both kinds of waiter, hence notify_all: notify_one could wake the thread whose
  // condition is still false.
  std::condition_variable cv_;
  bool open_ = false;
  bool entered_ = false;
};

// Runs the owner's loop until done says so (bounded, so a fault fails the
// test instead of hanging it).
bool PumpUntil(zt::EventLoop& loop, const std::function<bool()>& done) {
  return zt::testing::RunLoopUntil(loop, done);
}

// Target for calls bound to a member function. It records the sum and the thread that last ran
// Add, so a test can check both the result and where it was computed.
class Counter {
 public:
  int Add(int n) {
    value_ += n;
    thread_ = std::this_thread::get_id();
    return value_;
  }
  std::atomic<int> value_{0};
  std::thread::id thread_;
};

// Each worker posts 300 numbered calls back to the owner, 1200 in all. Order is checked per worker
// only, because calls of different workers may interleave freely.
TEST(WorkerThread, CallsFromSeveralWorkersArriveInOrderOnTheOwner) {
  zt::EventLoop owner;
  constexpr int kWorkers = 4;
  constexpr int kCalls = 300;
  std::vector<std::unique_ptr<WorkerThread>> threads;
  // Has no lock: it is filled by the calls running on the owner, which is the thread of this test,
  // and read after the pumping ends.
  std::map<int, std::vector<int>> received;
  std::atomic<int> total{0};
  bool wrongThread = false;
  const auto ownerId = std::this_thread::get_id();
  for (int w = 0; w < kWorkers; ++w) {
    threads.push_back(std::make_unique<WorkerThread>(&owner));
    ASSERT_TRUE(threads.back()->Start());
  }
  for (int w = 0; w < kWorkers; ++w) {
    WorkerThread* t = threads[w].get();
    // t and w are captured by value because the loop moves on before the worker runs the call. The
    // same holds for i in the inner call.
    t->PostToThread(MakeFuncCall([&, t, w] {
      for (int i = 0; i < kCalls; ++i) {
        t->PostToMainThread(MakeFuncCall([&, w, i] {
          if (std::this_thread::get_id() != ownerId) wrongThread = true;
          received[w].push_back(i);
          ++total;
        }));
      }
    }));
  }
  ASSERT_TRUE(PumpUntil(owner, [&] { return total == kWorkers * kCalls; }));
  EXPECT_FALSE(wrongThread);
  for (int w = 0; w < kWorkers; ++w) {
    // The size is checked first, so the indexing below stays within the vector.
    ASSERT_EQ(received[w].size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(received[w][i], i);
  }
  for (auto& t : threads) EXPECT_EQ(t->Shutdown(kInfinite), WaitResult::kRan);
}

// A call with a result is kept by the test through call, so the value can be read after the worker
// has finished with it. kRan tells that the result is there.
TEST(WorkerThread, ResultCallRunsOnTheWorkerAndIsReadAfterwards) {
  zt::EventLoop owner;
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  Counter counter;
  auto call = MakeCallRtn(&counter, &Counter::Add, 5);
  EXPECT_EQ(t.ExecuteInThread(call, kInfinite), WaitResult::kRan);
  EXPECT_EQ(call->Result(), 5);
  // thread_ is a plain field. Reading it here relies on ExecuteInThread having waited for Add to
  // finish.
  EXPECT_EQ(counter.thread_, t.ThreadId());
  EXPECT_NE(counter.thread_, std::this_thread::get_id());
  t.Shutdown(kInfinite);
}

// A time-out abandons the wait, not the call: late stays queued and adds 7 to counter once the
// gate opens. Whatever a timed-out call refers to must therefore live until the worker has run it.
TEST(WorkerThread, WaitTimesOutAndTheLateCallStillFindsItsObject) {
  ManualClock clock;
  // The owner is built without a clock of its own here, so the hand-moved clock is put in place
  // for the whole process while this test runs.
  testing::ScopedProcessClock useClock(&clock);
  zt::EventLoop owner;
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  Gate gate;
  t.PostToThread(MakeFuncCall([&] { gate.Wait(); }));
  // Without this the worker might not have reached the gate yet, and the test would not know that
  // it is busy.
  gate.WaitEntered();
  Counter counter;
  auto late = MakeCallRtn(&counter, &Counter::Add, 7);
  // The advance happens on another thread, since this one is blocked in ExecuteInThread on the
  // next line. Join then makes sure the clock has been moved before it is read.
  auto advance = testing::AdvanceOnceWaiting(clock, 30);
  EXPECT_EQ(t.ExecuteInThread(late, 30), WaitResult::kTimedOut);
  advance.Join();
  EXPECT_EQ(clock.NowMs(), 30);
  // A limit of 0 times out without the clock moving at all.
  EXPECT_EQ(t.CallOnWorkerAndWait(MakeFuncCall([] {}), 0), WaitResult::kTimedOut);
  gate.Open();
  // Queued behind the gate, the timed-out call runs once the worker is free.
  EXPECT_EQ(t.ExecuteInThread(MakeFuncCall([] {}), kInfinite), WaitResult::kRan);
  // Safe to read because calls run in order: the empty call above was queued after late and has
  // already run.
  EXPECT_EQ(late->Result(), 7);
  t.Shutdown(kInfinite);
}

// CallOnWorkerAndWait must go on running the owner's calls while it waits, unlike a plain blocking
// wait. The second half checks that its time-out still works when the worker is held.
TEST(WorkerThread, WaitOnWorkerKeepsTheOwnerMoving) {
  ManualClock clock;
  // This loop gets the hand-moved clock directly, so no process clock is replaced.
  zt::EventLoop owner(&clock);
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  int ranOnOwner = 0;
  // The worker asks the owner and waits for it, while the owner waits for
  // the worker: only the owner's pumping lets this finish.
  auto call = MakeFuncCall([&] { t.SendToOwner(MakeFuncCall([&] { ++ranOnOwner; })); });
  EXPECT_EQ(t.CallOnWorkerAndWait(call, kInfinite), WaitResult::kRan);
  EXPECT_EQ(ranOnOwner, 1);

  Gate gate;
  t.PostToThread(MakeFuncCall([&] { gate.Wait(); }));
  gate.WaitEntered();
  // The time-out is the owner's clock's: it ends when the clock says so.
  auto advance = testing::AdvanceOnceWaiting(clock, 250);
  EXPECT_EQ(t.CallOnWorkerAndWait(MakeFuncCall([] {}), 250), WaitResult::kTimedOut);
  advance.Join();
  EXPECT_EQ(clock.NowMs(), 250);
  gate.Open();
  t.Shutdown(kInfinite);
}

// Shutdown drains what was queued before it, then closes the queue. Afterwards a post returns
// false and a waiting call returns kDropped at once, even with no time limit.
TEST(WorkerThread, ShutdownRunsQueuedCallsThenRefusesMore) {
  zt::EventLoop owner;
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  std::atomic<int> ran{0};
  for (int i = 0; i < 50; ++i) {
    t.PostToThread(MakeFuncCall([&] { ++ran; }));
  }
  EXPECT_EQ(t.Shutdown(kInfinite), WaitResult::kRan);
  EXPECT_EQ(ran, 50);
  EXPECT_FALSE(t.IsReady());
  EXPECT_FALSE(t.PostToThread(MakeFuncCall([&] { ++ran; })));
  EXPECT_EQ(t.ExecuteInThread(MakeFuncCall([] {}), kInfinite), WaitResult::kDropped);
}

// The owner's loop is not run until after Shutdown, so the 20 posted calls and the waiting one are
// still pending when it begins. Shutdown has to release the worker from its unlimited wait, or
// both threads would wait for each other.
TEST(WorkerThread, ShutdownDropsOwnerCallsInFlightAndReleasesWaiters) {
  zt::EventLoop owner;
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  std::atomic<int> ownerRan{0};
  std::atomic<int> waitResult{-1};
  std::promise<void> queued;
  t.PostToThread(MakeFuncCall([&] {
    for (int i = 0; i < 20; ++i) t.PostToMainThread(MakeFuncCall([&] { ++ownerRan; }));
    queued.set_value();
    // Never run by the owner: released when the owner's calls are dropped.
    waitResult = static_cast<int>(t.CallOnOwnerAndWait(MakeFuncCall([&] { ++ownerRan; }), kInfinite));
  }));
  // Makes sure the 20 calls are in the owner's queue before the shutdown. The worker may or may
  // not have begun its own wait by then; kDropped is expected either way.
  queued.get_future().wait();
  EXPECT_EQ(t.Shutdown(kInfinite), WaitResult::kRan);
  EXPECT_EQ(waitResult, static_cast<int>(WaitResult::kDropped));
  // Gives any call left behind its chance to run, so the zero below shows that they were dropped
  // and not just late.
  owner.RunPending();
  EXPECT_EQ(ownerRan, 0);
  EXPECT_FALSE(t.PostToMainThread(MakeFuncCall([&] { ++ownerRan; })));
  EXPECT_EQ(t.CallOnOwnerAndWait(MakeFuncCall([] {}), kInfinite), WaitResult::kDropped);
}

// A worker cannot wait for its own end, so Shutdown called on it must return without joining. The
// call queued behind it still runs, and the owner's Shutdown does the real waiting.
TEST(WorkerThread, ShutdownFromTheWorkerReturnsAtOnce) {
  zt::EventLoop owner;
  WorkerThread t(&owner);
  ASSERT_TRUE(t.Start());
  std::atomic<int> result{-1};
  std::atomic<int> after{0};
  Gate gate;
  t.PostToThread(MakeFuncCall([&] {
    // Holds the worker until the second call is queued; otherwise its own Shutdown could come
    // first and the post be refused.
    gate.Wait();
    result = static_cast<int>(t.Shutdown(kInfinite));
  }));
  t.PostToThread(MakeFuncCall([&] { ++after; }));  // queued before the quit
  gate.Open();
  EXPECT_EQ(t.Shutdown(kInfinite), WaitResult::kRan);
  EXPECT_EQ(result, static_cast<int>(WaitResult::kRan));
  EXPECT_EQ(after, 1);
}

// Refuses to start: InitInstance returning false makes Start return false.
class FailingThread : public WorkerThread {
 public:
  using WorkerThread::WorkerThread;
  // Shutdown belongs in the most derived destructor. By the time the base destructor runs, the
  // derived part is gone and virtual calls no longer reach its overrides.
  ~FailingThread() override { Shutdown(kInfinite); }

 protected:
  bool InitInstance() override { return false; }
};

// Counts the start and end hooks and notes the thread of the first. The destructor ends the worker
// while these fields still exist.
class CountingThread : public WorkerThread {
 public:
  using WorkerThread::WorkerThread;
  ~CountingThread() override { Shutdown(kInfinite); }
  std::atomic<int> inits{0};
  std::atomic<int> exits{0};
  std::thread::id initThread;

 protected:
  bool InitInstance() override {
    initThread = std::this_thread::get_id();
    ++inits;
    return true;
  }
  int ExitInstance() override {
    ++exits;
    return 0;
  }
};

TEST(WorkerThread, StartUpAndEndHooksRunOnTheWorker) {
  zt::EventLoop owner;
  FailingThread failing(&owner);
  EXPECT_FALSE(failing.Start());
  EXPECT_FALSE(failing.PostToThread(MakeFuncCall([] {})));
  // A worker that failed to start can still be shut down, and this counts as kRan rather than as a
  // time-out.
  EXPECT_EQ(failing.Shutdown(1000), WaitResult::kRan);

  CountingThread counting(&owner);
  ASSERT_TRUE(counting.Start());
  EXPECT_NE(counting.initThread, std::this_thread::get_id());
  EXPECT_EQ(counting.Shutdown(kInfinite), WaitResult::kRan);
  EXPECT_EQ(counting.inits, 1);
  EXPECT_EQ(counting.exits, 1);
}

// Leaving the block destroys the worker with calls still queued. All 20 run on the worker, while
// what they post to the owner is dropped. The counters are declared outside the block because
// those calls use them during the destruction.
TEST(WorkerThread, DestroyingWithCallsInFlightDropsTheOwnersCalls) {
  zt::EventLoop owner;
  std::atomic<int> ownerRan{0};
  std::atomic<int> workerRan{0};
  {
    WorkerThread t(&owner);
    ASSERT_TRUE(t.Start());
    for (int i = 0; i < 20; ++i) {
      t.PostToThread(MakeFuncCall([&, p = &t] {
        ++workerRan;
        p->PostToMainThread(MakeFuncCall([&] { ++ownerRan; }));
      }));
    }
  }
  EXPECT_EQ(workerRan, 20);
  owner.RunPending();
  EXPECT_EQ(ownerRan, 0);
}

}  // namespace
}  // namespace zt
