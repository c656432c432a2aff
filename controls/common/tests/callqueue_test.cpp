// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/callqueue.h"

#include <gtest/gtest.h>

#include "platform/testing/uiloop.h"

#include <atomic>
#include <string>
#include <vector>

#include "controls/common/cbuffer.h"
#include "controls/common/threadfifo.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"

namespace ctlcommon {
namespace {


// Exercises the parts that carry work and data between threads or to a later moment: a blocking
// FIFO, a copy-on-write buffer, a queue that runs one call at a time, and delayed calls on a loop.
// The threaded FIFO tests hold whichever side gets there first, so they need no sleeps. The delay
// test runs on a manual clock that it moves forward itself.
TEST(ThreadFIFO, WaitingGetIsReleasedByPutOrClose) {
  CThreadFIFO<int> fifo;
  std::shared_ptr<int> got;
  zt::Thread consumer([&] { got = fifo.Get(true, true); });
  fifo.Put(std::make_shared<int>(7));  // before or after the wait began
  consumer.Join();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, 7);

  std::atomic<bool> returned{false};
  zt::Thread blocked([&] {
    got = fifo.Get(true, true);
    returned = true;
  });
  fifo.Close();  // releases the wait, whether it began yet or not
  blocked.Join();
  // It held 7 from the first half, so null shows that the second Get has answered.
  EXPECT_EQ(got, nullptr);
  EXPECT_FALSE(fifo.Put(std::make_shared<int>(1)));
}

TEST(ThreadFIFO, PeekRemoveAllAndOrder) {
  CThreadFIFO<int> fifo;
  fifo.Put(std::make_shared<int>(1));
  fifo.Put(std::make_shared<int>(2));
  // Without remove the element stays queued, so both calls return the same pointer.
  EXPECT_EQ(fifo.Get(false, false), fifo.Get(false, false));
  EXPECT_EQ(*fifo.Get(false, true), 1);
  EXPECT_EQ(*fifo.Get(false, true), 2);
  EXPECT_EQ(fifo.Get(false, true), nullptr);
  // After RemoveAll "not empty" stays set: a waiting Get answers at once.
  fifo.Put(std::make_shared<int>(3));
  fifo.RemoveAll();
  // Taking 2 had cleared "not empty" and the Put of 3 set it again. Without that Put this Get
  // would wait for good.
  EXPECT_EQ(fifo.Get(true, true), nullptr);
}

TEST(ThreadFIFO, ManyProducersKeepEachOnesOrder) {
  CThreadFIFO<std::pair<int, int>> fifo;
  std::vector<zt::Thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < 500; ++i) fifo.Put(std::make_shared<std::pair<int, int>>(p, i));
    });
  }
  // Producers interleave freely, so the last number is kept for each one. Starting at -1 makes 0
  // the first number expected.
  int last[4] = {-1, -1, -1, -1};
  // Four producers put 500 items each, so 2000 waiting Gets drain the queue and one more would
  // block.
  for (int n = 0; n < 2000; ++n) {
    auto item = fifo.Get(true, true);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->second, last[item->first] + 1);
    last[item->first] = item->second;
  }
  for (auto& t : producers) t.Join();
}

std::string Bytes(const CBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.Data()), b.Length());
}

TEST(Buffer, CopyOnWriteAndGrowth) {
  CBuffer first("abc", 3);
  CBuffer copy(first);
  EXPECT_TRUE(first.IsShared());
  // Both buffers share one block here, so copy must move to its own before it grows, or first
  // would change too.
  copy.Append(first);
  EXPECT_EQ(Bytes(first), "abc");
  EXPECT_EQ(Bytes(copy), "abcabc");
  EXPECT_FALSE(first.IsShared());

  CBuffer exact;
  exact.Append("hello", 5);
  EXPECT_EQ(exact.Capacity(), 5u);
  CBuffer stepped;
  stepped.SetGranularity(16);
  stepped.Append("hello", 5);
  // The size is rounded up to a multiple of the granularity: 5 bytes take 16.
  EXPECT_EQ(stepped.Capacity(), 16u);
  stepped.Append(stepped);  // its own bytes, moved aside first
  // The source lies inside the buffer being extended: from "hellohello", 2 bytes at position 1
  // give "el".
  stepped.Append(stepped.Data() + 1, 2);
  EXPECT_EQ(Bytes(stepped), "hellohelloel");
}

TEST(CallQueue, RunsOneAtATimeAndNestedRunNextRunsNothing) {
  CCallQueue queue;
  std::vector<std::string> log;
  bool nested = false;
  queue.Add(MakeFuncCall([&] {
    log.push_back("a");
    // If this ran b, the log would still read a, b, c, but the third RunNext below would find
    // nothing and return false.
    nested = queue.RunNext(false);
    queue.Add(MakeFuncCall([&] { log.push_back("c"); }));
  }));
  queue.Add(MakeFuncCall([&] { log.push_back("b"); }));
  EXPECT_TRUE(queue.RunNext(false));
  EXPECT_TRUE(nested);
  EXPECT_TRUE(queue.RunNext(false));
  EXPECT_TRUE(queue.RunNext(false));
  EXPECT_FALSE(queue.RunNext(false));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(DoLater, RunsOnTheLoopAfterTheDelayInOrder) {
  zt::ManualClock clock;
  zt::EventLoop loop(&clock);
  zt::testing::ScopedUiLoop ui(&loop);
  std::vector<int> ran;
  EXPECT_TRUE(DoLater(0, MakeFuncCall([&] { ran.push_back(1); })));
  EXPECT_TRUE(DoLater(5, MakeFuncCall([&] { ran.push_back(3); })));
  EXPECT_TRUE(DoLater(1, MakeFuncCall([&] { ran.push_back(2); })));
  loop.RunPending();
  EXPECT_TRUE(ran.empty());  // never before the code returns to the loop
  // Even the delay of 0 has waited for the clock to move. At 1 it runs ahead of the call due at 1,
  // and the last one follows at 1 + 4 = 5.
  loop.AdvanceTime(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  loop.AdvanceTime(4);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

  // A thread without a loop is refused and nothing runs.
  CallPtr refused = MakeFuncCall([&] { ran.push_back(9); });
  // Starts out non-null, so a null afterwards must come from DoLater.
  CallPtr answer = refused;
  zt::Thread([&] { answer = DoLater(0, refused); }).Join();
  EXPECT_EQ(answer, nullptr);
  loop.AdvanceTime(10);
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace ctlcommon
