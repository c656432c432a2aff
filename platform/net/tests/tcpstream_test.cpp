// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/tcpstream.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/thread.h"
#include "platform/net/testserver/loopbacklistener.h"

namespace zt::net {
namespace {

using Status = TcpStream::Status;
using testing::LoopbackListener;

// Tests TcpStream over real loopback connections. Pair joins a client stream to the accepted
// server end, so each test can act as either side and see what the other gets. Its constructor can
// only record a failure, not stop the test, so tests check p.server before they use it.
struct Pair {
  LoopbackListener listener;
  TcpStream client;
  std::unique_ptr<TcpStream> server;
  Pair() {
    EXPECT_NE(listener.Port(), 0);
    // Connecting before accepting works on a single thread because the system completes the
    // connection in the listener's queue.
    EXPECT_EQ(client.Connect("127.0.0.1", listener.Port(), 2000), Status::kOk) << client.Error();
    server = listener.Accept(2000);
    EXPECT_TRUE(server);
  }
};

TEST(TcpStream, CarriesEveryByteBothWays) {
  Pair p;
  ASSERT_TRUE(p.server);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  ASSERT_EQ(p.client.Send(bytes, 2000), Status::kOk);
  std::string got;
  // TCP keeps no message borders, so the 256 bytes may come in pieces. Receive appends to got,
  // which is why it is cleared before the next use.
  while (got.size() < bytes.size() && p.server->Receive(got, 2000) == Status::kOk) {
  }
  EXPECT_EQ(got, bytes);
  ASSERT_EQ(p.server->Send("\xA7\xBB\n", 2000), Status::kOk);
  got.clear();
  ASSERT_EQ(p.client.Receive(got, 2000), Status::kOk);
  EXPECT_EQ(got, "\xA7\xBB\n");
  EXPECT_EQ(p.client.LocalAddress(), "127.0.0.1");
}

TEST(TcpStream, PeerClosingEndsReceiveAndNothingWaitsForever) {
  Pair p;
  ASSERT_TRUE(p.server);
  std::string got;
  EXPECT_EQ(p.client.Receive(got, 0), Status::kTimedOut);
  p.server.reset();
  EXPECT_EQ(p.client.Receive(got, 2000), Status::kClosed);
  EXPECT_TRUE(got.empty());
  // Sending to the gone peer fails within a few tries, and the stream is
  // shut for every later call.
  Status sent = Status::kOk;
  // The first sends may still succeed, since the system takes the bytes before it learns that the
  // peer is gone.
  for (int i = 0; i < 100 && sent == Status::kOk; ++i) sent = p.client.Send("x", 2000);
  EXPECT_EQ(sent, Status::kClosed);
  EXPECT_FALSE(p.client.IsOpen());
  EXPECT_EQ(p.client.Receive(got, 2000), Status::kClosed);
}

TEST(TcpStream, InterruptEndsABlockedReceiveOnAnotherThread) {
  Pair p;
  ASSERT_TRUE(p.server);
  Status seen = Status::kOk;
  std::string got;
  // Interrupt may run before or during this Receive. It has a lasting effect, so both orders end
  // the same way.
  zt::Thread reader([&] { seen = p.client.Receive(got, TcpStream::kNoLimit); });
  p.client.Interrupt();
  reader.Join();
  EXPECT_EQ(seen, Status::kInterrupted);
  EXPECT_EQ(p.client.Send("x", 100), Status::kInterrupted);  // and every later call
}

TEST(TcpStream, RefusedConnectionsAndUnknownHostsFail) {
  int port = 0;
  {
    LoopbackListener gone;
    port = gone.Port();
  }
  TcpStream s;
  EXPECT_EQ(s.Connect("127.0.0.1", static_cast<uint16_t>(port), 2000), Status::kFailed);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.Error().empty());
  // Names under .invalid are reserved and do not resolve.
  EXPECT_EQ(s.Connect("no-such-host.invalid", 1006, 2000), Status::kFailed);
  EXPECT_EQ(s.Send("x", 100), Status::kClosed);
  EXPECT_FALSE(TcpStream::LocalHostName().empty());
}

}  // namespace
}  // namespace zt::net
