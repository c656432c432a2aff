// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/loopback.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace zt::ipc {
namespace {

using Status = LocalConnection::Status;

uint32_t Word(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return a.s_addr;
}

// Lines as the kernel writes them (little-endian address words).
constexpr const char* kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:03EF 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 111 1\n"
    "   1: 0100007F:9C40 0100007F:03EF 01 00000000:00000000 00:00000000 00000000  1001        0 222 1\n"
    "   2: 0100007F:03EF 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 333 1\n"
    "   3: 0100007F:9C41 0100007F:03EF 06 00000000:00000000 03:00001770 00000000     0        0 0 3\n"
    "   4: 0200007F:9C42 0100007F:03EF 01 00000000:00000000 00:00000000 00000000  1002        0 444 1\n"
    "   5: garbage line\n";

TEST(LoopbackTableTest, OwnerOfTheExactEntryOrNone) {
  const uint32_t lo = Word("127.0.0.1");
  struct Case {
    const char* what;
    TableAddress local, remote;
    std::optional<uid_t> owner;
  } cases[] = {
      {"the peer's end of a connection", {lo, 40000}, {lo, 1007}, 1001},
      {"the listener's end", {lo, 1007}, {lo, 40000}, 1000},
      {"the listening socket", {lo, 1007}, {0, 0}, 1000},
      {"a socket in TIME_WAIT belongs to nobody", {lo, 40001}, {lo, 1007}, std::nullopt},
      {"another loopback address is another socket", {lo, 40002}, {lo, 1007}, std::nullopt},
      {"the right address with the ends swapped is not it", {lo, 1007}, {lo, 40002}, std::nullopt},
      {"no entry", {lo, 5}, {lo, 6}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSocketOwner(kTable, c.local, c.remote), c.owner) << c.what;
  EXPECT_EQ(FindSocketOwner("", {lo, 1}, {lo, 2}), std::nullopt);
}

TEST(LoopbackTest, SameUserPeerIsAcceptedAndRawBytesPassBothWays) {
  LoopbackListener server;
  ASSERT_EQ(server.Listen(0, PeerPolicy::SameUser()), LoopbackListener::Result::kListening)
      << server.Error();
  // Port 0 lets the kernel choose a free port, and Port must then give the real one.
  ASSERT_NE(server.Port(), 0);
  std::string error;
  auto client = ConnectLoopback(server.Port(), 2000, PeerPolicy::SameUser(), &error);
  ASSERT_TRUE(client) << error;
  EXPECT_EQ(client->Peer().uid, ::geteuid());
  auto accepted = server.Accept(2000);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->Peer().uid, ::geteuid());

  // No length prefix: the bytes arrive as they were sent.
  ASSERT_EQ(client->SendRaw("t5,hello", 1000), Status::kOk);
  // At most three bytes come per call, so the eight bytes need at least three calls, each adding
  // to got.
  std::string got;
  while (got.size() < 8) ASSERT_EQ(accepted->ReceiveSome(got, 3, 1000), Status::kOk);
  EXPECT_EQ(got, "t5,hello");
  std::string none;
  EXPECT_EQ(accepted->ReceiveSome(none, 100, 0), Status::kTimedOut);
  EXPECT_TRUE(none.empty());

  // Destroying the client's connection closes it, which the accepted side sees as kClosed on
  // reading and on writing.
  client.reset();
  EXPECT_EQ(accepted->ReceiveSome(none, 100, 1000), Status::kClosed);
  EXPECT_EQ(accepted->SendRaw("x", 100), Status::kClosed);
}

TEST(LoopbackTest, ABusyPortAndANobodyPortFailClearly) {
  LoopbackListener first, second;
  ASSERT_EQ(first.Listen(0, PeerPolicy::SameUser()), LoopbackListener::Result::kListening);
  EXPECT_EQ(second.Listen(first.Port(), PeerPolicy::SameUser()), LoopbackListener::Result::kInUse);
  EXPECT_FALSE(second.Error().empty());
  // The port is saved before Close, for the try at a port nobody listens on.
  const uint16_t port = first.Port();
  first.Close();
  std::string error;
  EXPECT_FALSE(ConnectLoopback(port, 500, PeerPolicy::SameUser(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(first.Accept(0));
}

TEST(LoopbackTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a peer of another user";
  LoopbackListener server;
  ASSERT_EQ(server.Listen(0, PeerPolicy::SameUser()), LoopbackListener::Result::kListening);
  const uint16_t port = server.Port();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another user connects, says so, and holds the connection until the
    // listener has looked at it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
    char c = 'x';
    if (::write(ready[1], &c, 1) != 1) ::_exit(4);
    ::read(fd, &c, 1);  // ends when the listener closes it
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  // Waits until the child has connected. The parent's own write end is closed, so a child that
  // failed early gives end of file here and fails the assert instead of blocking the test.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  // The connection waits in the queue already: no time needs to pass.
  EXPECT_FALSE(server.Accept(0));
  // The count shows that the peer was seen and turned away, and that the queue was not just empty.
  EXPECT_EQ(server.RefusedPeers(), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zt::ipc
