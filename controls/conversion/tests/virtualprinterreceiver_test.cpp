// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/virtualprinterreceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/tests/conversiontestsupport.h"
#include "controls/conversion/virtualprinterdriver.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/testing/clocks.h"
#include "platform/testing/runloop.h"

namespace transmuto {
namespace {

using zt::ipc::PeerPolicy;

// Tests the printer receiver against real senders over its channel, each sender on a thread of its
// own. This subclass writes its callbacks down as strings and copies of page data, so that order
// and content can be compared afterwards. The callbacks come through the event loop, so a test has
// to run that loop while the sender waits for answers. The usual course is to start the receiver,
// start the sender, run the loop until the receiver has stopped, join the thread and then look at
// what was recorded.
class RecordingReceiver : public VirtualPrinterReceiver {
 public:
  explicit RecordingReceiver(zt::EventLoop* loop) : VirtualPrinterReceiver(loop) {}
  // Stops while the overrides still exist; by the time the base destructor runs, virtual calls no
  // longer reach this class.
  ~RecordingReceiver() override { Stop(); }

  std::vector<std::string> events;
  std::vector<BitmapInfoHeader> headers;
  std::vector<std::string> rows;

 protected:
  void DocumentStarted() override { events.push_back("started"); }
  void PageReceived(const DibPage& page) override {
    events.push_back("page");
    headers.push_back(page.header);
    // Copies the bytes, so a test can compare them after the callback has returned. A 64-pixel
    // bilevel row takes 8 bytes, so four rows give a string of 32.
    rows.emplace_back(reinterpret_cast<const char*>(page.rows), page.Stride() * page.Rows());
  }
  void DocumentEnded(bool error) override { events.push_back(error ? "aborted" : "ended"); }
  void IdleTimeout() override {
    events.push_back("idle");
    // Makes IsRunning() false, which is what the idle test looks for.
    Stop();
  }
};

// A 1-bit page of 64 x 4 pixels with a pattern in rows 0 and 3.
std::vector<uint8_t> PatternRows() {
  std::vector<uint8_t> rows(8 * 4, 0);
  for (int i = 0; i < 8; ++i) {
    // Row 0 becomes 0x11, 0x22 up to 0x88 and row 3, from byte 24, all 0xFF. The two differ, so a
    // page arriving upside down would not compare equal.
    rows[i] = static_cast<uint8_t>(0x11 * (i + 1));
    rows[24 + i] = 0xFF;
  }
  return rows;
}

std::string ReaderPath() { return CrossSessionMessageChannel::ReaderPath(kVirtualPrinterChannel); }

class ReceiverTest : public ::testing::Test {
 protected:
  // Declared before the loop, so it is set up first and torn down last; a test's own receivers are
  // gone before either.
  testing::ScopedRuntimeDir runtime_;
  zt::EventLoop loop_;
};

TEST_F(ReceiverTest, TheDriversPagesArriveInOrderAndTheEndIsConfirmed) {
  RecordingReceiver receiver(&loop_);
  ASSERT_TRUE(receiver.Start(1000)) << receiver.LastError();
  // Written on the driver's thread and read after the join.
  std::atomic<bool> confirmed{false};
  zt::Thread driverThread([&] {
    VirtualPrinterDriver driver;
    ASSERT_TRUE(driver.Connect(ReaderPath(), 5000, PeerPolicy::SameUser())) << driver.Error();
    ASSERT_TRUE(driver.StartDocument());
    const auto rows = PatternRows();
    ASSERT_TRUE(driver.SendBilevelPage(64, 4, rows.data(), 8));
    // Four pixels of three bytes make 12, already a multiple of four, so the row has no padding.
    // The bytes run blue, green, red, which puts the red of the first pixel at index 2.
    std::vector<uint8_t> colour(12, 0);
    colour[2] = 255;  // a red pixel
    DibPage image;
    image.header.width = 4;
    image.header.height = 1;
    image.header.bitCount = 24;
    image.rows = colour.data();
    image.rowBytes = colour.size();
    ASSERT_TRUE(driver.SendPageImage(image));
    ASSERT_TRUE(driver.SendBilevelPage(64, 4, rows.data(), 8));
    confirmed = driver.EndDocument(false, 5000);
    driver.Close();
  });
  // The loop has to run before the join: the driver is waiting for a confirmation that depends on
  // messages handled here.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return !receiver.IsRunning(); }));
  driverThread.Join();
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(receiver.events,
            (std::vector<std::string>{"started", "page", "page", "page", "ended"}));
  ASSERT_EQ(receiver.headers.size(), 3u);
  EXPECT_EQ(receiver.headers[0].width, 64);
  // A negative height means the top row comes first. SendBilevelPage was given 4 rows and they
  // arrive as -4, while the colour page keeps the positive height it was sent with.
  EXPECT_EQ(receiver.headers[0].height, -4);
  const auto rows = PatternRows();
  EXPECT_EQ(receiver.rows[0], std::string(rows.begin(), rows.end()));
  EXPECT_EQ(receiver.headers[1].bitCount, 24);
  EXPECT_EQ(receiver.headers[1].height, 1);
  EXPECT_EQ(receiver.rows[2], receiver.rows[0]);
}

// Runs one job of a driver thread against a started receiver.
void RunJob(zt::EventLoop& loop, RecordingReceiver& receiver,
            const std::function<void(VirtualPrinterDriver&)>& job) {
  zt::Thread driverThread([&] {
    VirtualPrinterDriver driver(5000);
    ASSERT_TRUE(driver.Connect(ReaderPath(), 5000, PeerPolicy::SameUser())) << driver.Error();
    job(driver);
  });
  // EXPECT rather than ASSERT, so that a timeout still goes on to the join below.
  EXPECT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return !receiver.IsRunning(); }));
  driverThread.Join();
}

void GoodJob(VirtualPrinterDriver& driver) {
  ASSERT_TRUE(driver.StartDocument());
  const auto rows = PatternRows();
  ASSERT_TRUE(driver.SendBilevelPage(64, 4, rows.data(), 8));
  EXPECT_TRUE(driver.EndDocument(false, 5000)) << driver.Error();
  driver.Close();
}

TEST_F(ReceiverTest, AbortedAndVanishedJobsEndAsAbortedAndTheNextJobIsWhole) {
  struct Case {
    const char* what;
    std::function<void(VirtualPrinterDriver&)> job;
    std::vector<std::string> events;
    bool error;  // the receiver has a reason of its own
  } cases[] = {
      {"aborted by the driver",
       [](VirtualPrinterDriver& d) {
         ASSERT_TRUE(d.StartDocument());
         const auto rows = PatternRows();
         ASSERT_TRUE(d.SendBilevelPage(64, 4, rows.data(), 8));
         // An abort that the driver announces is confirmed like a normal end, and the receiver has
         // no error of its own to tell.
         EXPECT_TRUE(d.EndDocument(true, 5000));
         d.Close();
       },
       {"started", "page", "aborted"},
       false},
      {"driver gone in the middle",
       [](VirtualPrinterDriver& d) {
         ASSERT_TRUE(d.StartDocument());
         d.Close();  // no end of the document
       },
       {"started", "aborted"},
       true},
  };
  for (const Case& c : cases) {
    RecordingReceiver receiver(&loop_);
    ASSERT_TRUE(receiver.Start(1000));
    RunJob(loop_, receiver, c.job);
    EXPECT_EQ(receiver.events, c.events) << c.what;
    EXPECT_EQ(!receiver.LastError().empty(), c.error) << c.what;
    // The same receiver takes the next job whole.
    receiver.events.clear();
    ASSERT_TRUE(receiver.Start(1000)) << c.what;
    RunJob(loop_, receiver, GoodJob);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"started", "page", "ended"})) << c.what;
    // The reason left by a failed first job must be gone after a good one.
    EXPECT_TRUE(receiver.LastError().empty()) << c.what;
  }
}

TEST_F(ReceiverTest, ABadRecordEndsTheJobTheWriterHearsAndTheNextJobIsWhole) {
  RecordingReceiver receiver(&loop_);
  ASSERT_TRUE(receiver.Start(1000));
  std::atomic<bool> writerWasRefused{false};
  zt::Thread driverThread([&] {
    // Uses the channel directly, because the driver class builds its own records and this test
    // needs a malformed one.
    CrossSessionMessageChannel channel;
    ASSERT_TRUE(channel.OpenWriter(ReaderPath(), 5000, PeerPolicy::SameUser()));
    ChannelMessage start;
    start.message = kMessageDocumentStarted;
    ASSERT_TRUE(channel.Send(start, 5000));
    ChannelMessage junk;
    junk.message = kMessageCopyData;
    junk.kind = 1;
    // The literals are split because a hex escape takes in all hex digits after it: written
    // together, the 8 would become part of the escape.
    junk.data = "\x1b" "8W" "\x1b" "1B" "a" "garbage";
    ASSERT_TRUE(channel.Send(junk, 5000));
    uint32_t status = 0;
    // The send above succeeds all the same; the refusal shows here, as an end that is not
    // confirmed.
    writerWasRefused = !channel.WaitReceived(kMessageDocumentEnded, 5000, &status);
  });
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return !receiver.IsRunning(); }));
  driverThread.Join();
  EXPECT_TRUE(writerWasRefused);
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"started", "aborted"}));
  EXPECT_NE(receiver.LastError().find("command"), std::string::npos) << receiver.LastError();

  receiver.events.clear();
  ASSERT_TRUE(receiver.Start(1000));
  RunJob(loop_, receiver, GoodJob);
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"started", "page", "ended"}));
}

TEST_F(ReceiverTest, OneReceiverAtATimeInASession) {
  // The hand clock outlives both receivers: the first one's listener, a
  // wait already under way, may still be reading it once it is no longer
  // the process's clock.
  zt::ManualClock clock;
  RecordingReceiver first(&loop_), second(&loop_);
  ASSERT_TRUE(first.Start(1000));
  // With a wait of zero the second receiver gives up at once while the first holds the session.
  EXPECT_FALSE(second.Start(0));
  EXPECT_FALSE(second.LastError().empty());
  // Waiting for the holder runs on the clock: five seconds pass by hand.
  {
    zt::testing::ScopedProcessClock use(&clock);
    // Start blocks this thread, so another one has to move the clock.
    zt::Thread advance = zt::testing::AdvanceOnceWaiting(clock, 5000);
    EXPECT_FALSE(second.Start(5000));
    advance.Join();
    EXPECT_EQ(clock.NowMs(), 5000);
  }
  first.Stop();
  EXPECT_TRUE(second.Start(0));
}

TEST_F(ReceiverTest, TheIdleTimerMeasuresSilenceOnTheLoopsClock) {
  zt::ManualClock clock;
  zt::EventLoop loop(&clock);
  RecordingReceiver receiver(&loop);
  ASSERT_TRUE(receiver.Start(1000));
  receiver.ArmIdleTimer(30000);
  loop.AdvanceTime(29000);
  EXPECT_TRUE(receiver.IsRunning());
  // 1 says the document has started, 2 lets the driver close. Until then the connection stays
  // open, since closing it would end the job as aborted.
  std::atomic<int> step{0};
  zt::Thread driverThread([&] {
    VirtualPrinterDriver driver(5000);
    ASSERT_TRUE(driver.Connect(ReaderPath(), 5000, PeerPolicy::SameUser()));
    ASSERT_TRUE(driver.StartDocument());
    step = 1;
    while (step != 2) std::this_thread::yield();
    driver.Close();
  });
  // The start of the document restarts the timer.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return receiver.events.size() == 1; }));
  loop.AdvanceTime(29000);
  EXPECT_TRUE(receiver.IsRunning());
  // 29000 + 1500 = 30500 ms of silence, past the limit of 30000. Without the restart, the 58000 ms
  // reached before this would have ended it already.
  loop.AdvanceTime(1500);
  EXPECT_FALSE(receiver.IsRunning());
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"started", "idle"}));
  // Has to come before the join, because the driver's thread spins until it sees this value.
  step = 2;
  driverThread.Join();
}

TEST_F(ReceiverTest, StoppingWhileTheOwnerDoesNotAnswerEndsTheListenerSoon) {
  RecordingReceiver receiver(&loop_);
  ASSERT_TRUE(receiver.Start(1000));
  std::atomic<bool> sent{false};
  zt::Thread driverThread([&] {
    VirtualPrinterDriver driver(5000);
    ASSERT_TRUE(driver.Connect(ReaderPath(), 5000, PeerPolicy::SameUser()));
    ASSERT_TRUE(driver.StartDocument());
    sent = true;
    // The receiver goes away unanswered; the driver's next send fails in time.
    const auto rows = PatternRows();
    // Stops at the first send that fails; the bound keeps the thread finite, and no particular
    // number of sends is expected.
    for (int i = 0; i < 200 && driver.SendBilevelPage(64, 4, rows.data(), 8); ++i) {
    }
  });
  while (!sent) std::this_thread::yield();
  // The owner's loop never runs: the listener waits on a forwarded message.
  // The stop ends it without waiting out any time: the clock stands.
  zt::ManualClock clock;
  // Declared after the clock, so the process has its former clock back before this one is
  // destroyed.
  zt::testing::ScopedProcessClock use(&clock);
  receiver.Stop();
  EXPECT_EQ(clock.NowMs(), 0);
  EXPECT_FALSE(receiver.IsRunning());
  driverThread.Join();
  // The start was forwarded, but the loop did not run to deliver it, and Stop makes no callback in
  // its place.
  EXPECT_TRUE(receiver.events.empty());
}

}  // namespace
}  // namespace transmuto
