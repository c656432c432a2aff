// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/localsocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/errors.h"
#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace zt::ipc {
namespace {

using Status = LocalConnection::Status;

// Each test gets its own runtime folder.
class LocalSocketTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old value is kept for TearDown. It is
  // copied into old_ before setenv runs, because the pointer from getenv may not outlive that
  // call. hadOld_ tells a variable that was unset from one that was set but empty.
  void SetUp() override {
    runtime_ = zt::testing::MakeTempDir("run");
    ::chmod(runtime_.c_str(), 0700);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }

  // A connected pair through a real listener.
  void Connect(LocalListener& server, std::unique_ptr<LocalConnection>& client,
               std::unique_ptr<LocalConnection>& accepted, const std::string& name = "pair") {
    // A fatal assert here leaves Connect but not the test that called it, so the caller's pointers
    // can still be null after a failure.
    ASSERT_EQ(server.Listen(name, PeerPolicy::SameUser()), LocalListener::Result::kListening)
        << server.Error();
    std::string error;
    client = ConnectLocal(server.Path(), 2000, PeerPolicy::SameUser(), &error);
    ASSERT_TRUE(client) << error;
    accepted = server.Accept(2000);
    ASSERT_TRUE(accepted);
  }

  std::string runtime_, old_;
  bool hadOld_ = false;
};

TEST_F(LocalSocketTest, RuntimeFolderIsPrivateAndAForeignOneIsRefused) {
  const std::string dir = RuntimeDir();
  EXPECT_EQ(dir, runtime_ + "/zandrel-tessaly");
  struct stat st {};
  // lstat looks at the name itself, so a link standing in for the folder would show up as a link
  // and not as its target.
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ::chmod(dir.c_str(), 0755);  // loosened by someone: tightened again
  EXPECT_EQ(RuntimeDir(), dir);
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A symbolic link planted at the name is never followed.
  std::filesystem::remove_all(dir);
  const std::string elsewhere = zt::testing::MakeTempDir("elsewhere");
  // The link leads to a folder this user owns, so the refusal can come only from its being a link.
  // Listen reports the same trouble as kFailed with a text, where RuntimeDir throws.
  ASSERT_EQ(::symlink(elsewhere.c_str(), dir.c_str()), 0);
  EXPECT_THROW(RuntimeDir(), zt::Error);
  LocalListener server;
  EXPECT_EQ(server.Listen("x", PeerPolicy::SameUser()), LocalListener::Result::kFailed);
  EXPECT_FALSE(server.Error().empty());
  ::unlink(dir.c_str());

  if (::geteuid() == 0) {  // only root can give a folder away
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    EXPECT_THROW(RuntimeDir(), zt::Error);
  }
}

TEST_F(LocalSocketTest, MessagesArriveWholeAndInOrder) {
  LocalListener server;
  std::unique_ptr<LocalConnection> client, accepted;
  Connect(server, client, accepted);
  // Both ends live in this process, so the peer each side sees has this process's own user, and
  // the accepted side also sees its pid.
  EXPECT_EQ(accepted->Peer().uid, ::geteuid());
  EXPECT_EQ(accepted->Peer().pid, ::getpid());
  EXPECT_EQ(client->Peer().uid, ::geteuid());

  // The sizes cover the empty message, lengths around the four bytes of the length prefix, both
  // sides of 65536 and one of 3 MiB. Empty messages stand first and next to last, so one that was
  // lost or merged would shift all that follow.
  const std::size_t sizes[] = {0, 1, 3, 4, 5, 65535, 65536, 65541, 3u << 20, 0, 17};
  // Sending needs its own thread: the 3 MiB message may not fit in the socket's buffers, and a
  // Send on the reading thread would then wait for a reader that never comes.
  zt::Thread writer([&] {
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      // Each message has its own letter, from a for the first to k for the eleventh, and ends in
      // #. A wrong first letter shows a mixed-up order, a wrong last one a cut or shifted message.
      // With a single byte the # replaces the letter, which is why size 1 is checked apart.
      std::string m(sizes[i], static_cast<char>('a' + i));
      if (!m.empty()) m.back() = '#';
      ASSERT_EQ(client->Send(m, 5000), Status::kOk) << i;
    }
  });
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    std::string got;
    ASSERT_EQ(accepted->Receive(got, 5000), Status::kOk) << i;
    ASSERT_EQ(got.size(), sizes[i]) << i;
    if (!got.empty()) {
      EXPECT_EQ(got.front(), got.size() == 1 ? '#' : static_cast<char>('a' + i));
      EXPECT_EQ(got.back(), '#');
    }
  }
  writer.Join();
  client->Close();
  std::string none;
  EXPECT_EQ(accepted->Receive(none, 1000), Status::kClosed);
  EXPECT_EQ(accepted->Send("x", 1000), Status::kClosed);  // no SIGPIPE either
}

// A protocol of the peers' own on the stream: the bytes arrive as they
// were sent, with no length before them, however they are cut.
TEST_F(LocalSocketTest, RawBytesArriveUnchangedBothWays) {
  LocalListener server;
  std::unique_ptr<LocalConnection> client, accepted;
  Connect(server, client, accepted);
  const std::string sent =
      std::string("t6,caf\xC3\xA9!\0\x05\0\0\0;", 14) + std::string(70000, 'w');
  zt::Thread writer([&] {
    // The first piece ends after t6,ca, in the middle of a token, so the reader can't count on
    // pieces that match the sender's units.
    ASSERT_EQ(client->SendRaw(sent.substr(0, 5), 5000), Status::kOk);
    ASSERT_EQ(client->SendRaw(sent.substr(5), 5000), Status::kOk);
  });
  std::string got;
  // ReceiveSome adds to the string it is given and may bring less than asked for, so the loop runs
  // until the total length is there.
  while (got.size() < sent.size())
    ASSERT_EQ(accepted->ReceiveSome(got, 4096, 5000), Status::kOk) << got.size();
  writer.Join();
  EXPECT_EQ(got, sent);
  ASSERT_EQ(accepted->SendRaw("W ;", 1000), Status::kOk);
  // Closing straight after the send must not lose the bytes under way: the client first reads them
  // with kOk and meets kClosed only on the next call.
  accepted->Close();
  std::string back;
  EXPECT_EQ(client->ReceiveSome(back, 100, 1000), Status::kOk);
  EXPECT_EQ(back, "W ;");
  EXPECT_EQ(client->ReceiveSome(back, 100, 1000), Status::kClosed);
}

TEST_F(LocalSocketTest, APartialMessageWaitsAndTooLongOneBreaksTheConnection) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  LocalConnection reader(fds[0]);
  // The prefix is the length in four bytes, lowest first: 6, 0, 0, 0 announces the six bytes of
  // hello! sent in two parts below.
  const char head[4] = {6, 0, 0, 0};
  ASSERT_EQ(::write(fds[1], head, 3), 3);
  std::string got;
  // With three of the four prefix bytes there, a zero timeout returns at once. The connection must
  // keep what it has read, since the later calls go on from there and the bytes are not sent
  // again.
  EXPECT_EQ(reader.Receive(got, 0), Status::kTimedOut);
  ASSERT_EQ(::write(fds[1], head + 3, 1), 1);
  ASSERT_EQ(::write(fds[1], "hel", 3), 3);
  EXPECT_EQ(reader.Receive(got, 20), Status::kTimedOut);
  ASSERT_EQ(::write(fds[1], "lo!", 3), 3);
  ASSERT_EQ(reader.Receive(got, 1000), Status::kOk);
  EXPECT_EQ(got, "hello!");

  // The limit is 10 and the prefix says 11, so the reader gives up on the prefix alone, before a
  // body byte is sent. The stream has no later point to start again from, so the connection
  // closes: the first call says kBroken, the next kClosed.
  reader.SetMaxMessage(10);
  const char big[4] = {11, 0, 0, 0};
  ASSERT_EQ(::write(fds[1], big, 4), 4);
  EXPECT_EQ(reader.Receive(got, 1000), Status::kBroken);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Receive(got, 0), Status::kClosed);
  ::close(fds[1]);
}

TEST_F(LocalSocketTest, ASendThatCannotFinishReturnsInTime) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  LocalConnection writer(fds[0]);
  // The peer never reads: the socket fills and the send gives up.
  const std::string chunk(1 << 20, 'x');
  Status s = Status::kOk;
  const auto start = std::chrono::steady_clock::now();
  // Up to 64 chunks of 1 MiB are offered with 50 ms each, and the loop stops at the first that
  // fails. Either failure is accepted, as a message may stop before or after part of it has gone
  // out.
  for (int i = 0; i < 64 && s == Status::kOk; ++i) s = writer.Send(chunk, 50);
  EXPECT_TRUE(s == Status::kTimedOut || s == Status::kBroken);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ::close(fds[1]);
}

TEST_F(LocalSocketTest, PeersOutsideThePolicyAreRefusedBothWays) {
  PeerPolicy stranger;
  // A uid that is not this process's own, so the policy matches neither end of a connection made
  // here.
  stranger.uids.push_back(::geteuid() + 1);
  struct Case {
    const char* what;
    PeerPolicy policy;
    bool accepted;
  } cases[] = {
      {"another user only", stranger, false},
      {"this process", {{::geteuid()}, {::getpid()}}, true},
      {"another process", {{::geteuid()}, {::getpid() + 1}}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    LocalListener server;
    // Each case listens under its own name, policy0 to policy2, so no case depends on how the one
    // before it was cleaned up.
    ASSERT_EQ(server.Listen("policy" + std::to_string(n++), c.policy),
              LocalListener::Result::kListening);
    auto client = ConnectLocal(server.Path(), 2000, PeerPolicy::SameUser());
    // The client connects even in the refused cases: the kernel completes the connection before
    // the listener looks at the peer. The refusal reaches the client afterwards, as a closed
    // connection on Receive.
    ASSERT_TRUE(client) << c.what;
    auto conn = server.Accept(200);
    EXPECT_EQ(conn != nullptr, c.accepted) << c.what;
    // A refused peer is counted, so an Accept that returned null for it can be told from one that
    // merely ran out of time.
    EXPECT_EQ(server.RefusedPeers(), c.accepted ? 0 : 1) << c.what;
    if (!c.accepted) {
      std::string got;
      EXPECT_EQ(client->Receive(got, 2000), Status::kClosed) << c.what;
    }
  }
  // The client checks the listener's owner too.
  LocalListener server;
  ASSERT_EQ(server.Listen("owner", PeerPolicy::SameUser()), LocalListener::Result::kListening);
  std::string error;
  EXPECT_FALSE(ConnectLocal(server.Path(), 500, stranger, &error));
  EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST_F(LocalSocketTest, ALiveNameIsInUseAndAStaleOneIsReplaced) {
  LocalListener first;
  ASSERT_EQ(first.Listen("name", PeerPolicy::SameUser()), LocalListener::Result::kListening);
  LocalListener second;
  EXPECT_EQ(second.Listen("name", PeerPolicy::SameUser()), LocalListener::Result::kInUse);
  const std::string path = first.Path();
  first.Close();
  EXPECT_FALSE(std::filesystem::exists(path));

  // A listener that died left its socket file behind.
  const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // One byte less than the array is copied, and the address was zeroed, so the path always ends in
  // a zero.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(dead);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(second.Listen("name", PeerPolicy::SameUser()), LocalListener::Result::kListening);
  // No Accept is needed for this: the connection waits in the listener's queue.
  EXPECT_TRUE(ConnectLocal(path, 1000, PeerPolicy::SameUser()));
}

TEST_F(LocalSocketTest, ConnectingWaitsForALateListenerWithinItsTime) {
  std::string error;
  const std::string path = RuntimeDir() + "/late";
  // With no time to wait, a missing listener is an immediate failure with a text.
  EXPECT_FALSE(ConnectLocal(path, 0, PeerPolicy::SameUser(), &error));
  EXPECT_FALSE(error.empty());

  std::atomic<bool> trying{false};
  LocalListener server;
  zt::Thread starter([&] {
    while (!trying) std::this_thread::yield();
    server.Listen("late", PeerPolicy::SameUser());
  });
  // The flag lets the listener start at about the moment connecting begins. Either may come first,
  // and both orders must end in a connection within the ten seconds.
  trying = true;
  auto client = ConnectLocal(path, 10000, PeerPolicy::SameUser(), &error);
  starter.Join();
  EXPECT_TRUE(client) << error;
}

TEST_F(LocalSocketTest, APathLongerThanASocketAddressStillWorks) {
  std::string dir = zt::testing::MakeTempDir("long");
  while (dir.size() < 150) dir += "/a-rather-long-folder-name";
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0700);
  const std::string path = dir + "/endpoint";
  // Makes sure the path really is too long for sun_path, or the test would pass without trying the
  // long case.
  ASSERT_GT(path.size(), sizeof(sockaddr_un::sun_path));
  LocalListener server;
  ASSERT_EQ(server.Listen(path, PeerPolicy::SameUser()), LocalListener::Result::kListening)
      << server.Error();
  std::string error;
  auto client = ConnectLocal(path, 1000, PeerPolicy::SameUser(), &error);
  ASSERT_TRUE(client) << error;
  auto conn = server.Accept(1000);
  ASSERT_TRUE(conn);
  ASSERT_EQ(client->Send("ping", 1000), Status::kOk);
  std::string got;
  ASSERT_EQ(conn->Receive(got, 1000), Status::kOk);
  EXPECT_EQ(got, "ping");
  server.Close();
  // Close must find the socket file by its long path too and remove it.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zt::ipc
