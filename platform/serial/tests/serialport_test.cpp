// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/serial/serialport.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/serial/serialreader.h"
#include "platform/serial/tests/ptypair.h"

namespace {

using namespace zt::serial;
using zt::serial::testing::PtyPair;
using Clock = std::chrono::steady_clock;

// Tests the port and its reader against a pseudo-terminal, with the test playing the device on the
// master side. The cases cover the applied line settings, refusals to open, time limits, hang-ups
// and the reader's thread. Timing checks use bounds well apart from the limits they tell apart.
// This helper gives the number of the zt::Error that a call raises, or 0 when it raises none;
// other exceptions pass through to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const zt::Error& e) {
    return e.Number();
  }
  return 0;
}

TEST(SerialPort, OpensRawWithTheLineSettingsAndFlowControlAsked) {
  PtyPair pty;
  PortSettings s;
  s.xonXoff = true;
  auto port = SerialPort::Open(pty.SlavePath(), s);
  termios t{};
  ASSERT_EQ(::tcgetattr(port->Descriptor(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_NE(t.c_iflag & IXON, 0u);
  EXPECT_NE(t.c_iflag & IXOFF, 0u);
  EXPECT_EQ(t.c_cc[VSTART], 0x11);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);  // raw: bytes pass as they are
  // A pseudo-terminal has no modem lines: counts as clear to send.
  EXPECT_FALSE(port->ClearToSend().has_value());
}

TEST(SerialPort, RefusesWhatCannotBeOpenedWithTheReason) {
  PtyPair pty;
  // Held open through the checks below, so the second Open of the same path meets the lock.
  auto port = SerialPort::Open(pty.SlavePath(), {});
  EXPECT_EQ(ErrorOf([&] { SerialPort::Open(pty.SlavePath(), {}); }), zt::errnum::kPermissionDenied);
  EXPECT_EQ(ErrorOf([] { SerialPort::Open("/dev/no-such-serial-port", {}); }), zt::errnum::kPathNotFound);
  // The null device opens without trouble but is no terminal, so the refusal comes from reading
  // its settings.
  EXPECT_EQ(ErrorOf([] { SerialPort::Open("/dev/null", {}); }), zt::errnum::kPathFileAccess);
  PortSettings odd;
  odd.baud = 12345;
  // The port is still held here, yet the error is about the settings, because Open checks those
  // before it opens the device.
  EXPECT_EQ(ErrorOf([&] { SerialPort::Open(pty.SlavePath(), odd); }), zt::errnum::kInvalidCall);
  port.reset();
  EXPECT_NO_THROW(SerialPort::Open(pty.SlavePath(), {}));  // free again once closed
}

TEST(SerialPort, ReadsWaitAtMostTheirTimeOuts) {
  PtyPair pty;
  auto port = SerialPort::Open(pty.SlavePath(), {});
  char buf[30];
  IoStatus status;
  auto t0 = Clock::now();
  EXPECT_EQ(port->Read(buf, sizeof buf, 150, 100, &status), 0u);
  EXPECT_EQ(status, IoStatus::kTimedOut);
  // Slightly under the 150 ms asked for, since the port's wait cuts the time left down to whole
  // milliseconds.
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(140));
  // A reply ends with the quiet after it, long before the total.
  pty.Send("[:ver 4.2]");
  t0 = Clock::now();
  const std::size_t n = port->Read(buf, sizeof buf, 3000, 100, &status);
  // Read adds no terminating zero, so the string is built from the count.
  EXPECT_EQ(std::string(buf, n), "[:ver 4.2]");
  EXPECT_EQ(status, IoStatus::kOk);
  // Half the 3000 ms total, so passing shows that the 100 ms interval ended the read.
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1500));
  ASSERT_EQ(port->Write("\x01\x3F", 2, 200, &status), 2u);
  // A control byte comes through unchanged, as a raw line must let it.
  EXPECT_EQ(pty.Receive(), "\x01\x3F");
}

TEST(SerialPort, AnUnpluggedDeviceEndsReadsAndWrites) {
  PtyPair pty;
  auto port = SerialPort::Open(pty.SlavePath(), {});
  pty.CloseMaster();
  char buf[4];
  IoStatus status;
  const auto t0 = Clock::now();
  EXPECT_EQ(port->Read(buf, sizeof buf, 2000, 100, &status), 0u);
  EXPECT_EQ(status, IoStatus::kClosed);
  // Well below the 2000 ms limit, so the hang-up and not the time limit ended the read.
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000));
  port->Write("x", 1, 200, &status);
  // Whether write() itself fails or poll() reports the hang-up, Write gives the same status.
  EXPECT_EQ(status, IoStatus::kClosed);
}

TEST(SerialReader, HandsOverBytesStopsAtOnceAndSaysWhenTheDeviceWent) {
  PtyPair pty;
  auto port = SerialPort::Open(pty.SlavePath(), {});
  std::mutex m;
  std::condition_variable changed;
  std::string got;
  int closed = 0;
  {
    SerialReader reader(
        *port,
        [&](const uint8_t* b, std::size_t n) {
          // Handlers run on the reader's thread, so what they share with the test is guarded by m.
          std::lock_guard lock(m);
          got.append(reinterpret_cast<const char*>(b), n);
          changed.notify_all();
        },
        [&](const std::string&) {
          std::lock_guard lock(m);
          ++closed;
        });
    pty.Send("[:index 7]");
    {
      std::unique_lock lock(m);
      // "[:index 7]" is 10 bytes, which may arrive in more than one piece; the handler appends
      // them until all are there.
      zt::WaitFor(lock, changed, 5000, [&] { return got.size() == 10; });
    }
    const auto t0 = Clock::now();
    reader.Stop();
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
  }
  // Read without the lock, which is fine only because Stop has joined the thread.
  EXPECT_EQ(got, "[:index 7]");
  // Stopping is not a hang-up, so the closed handler has not run.
  EXPECT_EQ(closed, 0);

  // The empty byte handler shows that a caller may listen for the hang-up alone.
  SerialReader reader(*port, {}, [&](const std::string& why) {
    EXPECT_FALSE(why.empty());
    std::lock_guard lock(m);
    ++closed;
    changed.notify_all();
  });
  pty.CloseMaster();
  // Declared after the reader, so it is released before the reader's destructor joins the thread;
  // a handler waiting for m would otherwise hold up that join.
  std::unique_lock lock(m);
  zt::WaitFor(lock, changed, 5000, [&] { return closed > 0; });
  EXPECT_EQ(closed, 1);
}

}  // namespace
