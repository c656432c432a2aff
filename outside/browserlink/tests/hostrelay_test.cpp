// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/hostrelay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <cstring>
#include <functional>

#include "outside/browserlink/jsonstring.h"
#include "platform/core/clock.h"
#include "platform/ipc/loopback.h"

namespace zt::browserlink {
namespace {

using zt::ipc::LocalConnection;
using zt::ipc::LocalListener;
using zt::ipc::LoopbackListener;
using zt::ipc::PeerPolicy;

// A port nobody listens on right now.
uint16_t FreePort() {
  LoopbackListener probe;
  EXPECT_EQ(probe.Listen(0, PeerPolicy::SameUser()), LoopbackListener::Result::kListening);
  return probe.Port();
}

std::string Frame(std::string_view json) {
  const uint32_t len = static_cast<uint32_t>(json.size());
  std::string f(4, '\0');
  std::memcpy(f.data(), &len, 4);
  return f + std::string(json);
}

// The browser's end of the host: two pipes, and the program, a scripted
// peer on a local socket of this process's own name.
class HostRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(toHost_), 0);
    ASSERT_EQ(::pipe(fromHost_), 0);
    ::fcntl(fromHost_[0], F_SETFL, O_NONBLOCK);
    settings_.link = "ZndlReader-test-" + std::to_string(::getpid());
    settings_.startPort = FreePort();
    settings_.retryMs = 1000;
    relay_ = std::make_unique<HostRelay>(toHost_[0], fromHost_[1], settings_, &clock_);
  }
  void TearDown() override {
    relay_.reset();
    for (int* fd : {&toHost_[0], &toHost_[1], &fromHost_[0], &fromHost_[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  void BrowserSends(std::string_view text) { BrowserWrites(Frame(EncodeJsonString(text))); }
  void BrowserWrites(const std::string& bytes) {
    ASSERT_EQ(::write(toHost_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The texts of the messages the host wrote so far, joined.
  std::string BrowserGot() {
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fromHost_[0], buf, sizeof buf)) > 0) browserInbox_.append(buf, static_cast<std::size_t>(n));
    std::string texts;
    while (browserInbox_.size() >= 4) {
      uint32_t len = 0;
      std::memcpy(&len, browserInbox_.data(), 4);
      if (browserInbox_.size() < 4 + len) break;
      const auto text = DecodeJsonString(std::string_view(browserInbox_).substr(4, len));
      EXPECT_TRUE(text) << "the host wrote a message that is no JSON string";
      texts += text.value_or("");
      browserInbox_.erase(0, 4 + len);
    }
    return texts;
  }

  // Turns of the relay until done() holds (each waits at most 20 ms).
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) relay_->Step(20);
    return done();
  }

  void ProgramStarts() {
    ASSERT_EQ(program_.Listen(settings_.link, PeerPolicy::SameUser()),
              LocalListener::Result::kListening);
  }
  std::string ProgramReads(std::size_t atLeast) {
    std::string got;
    StepUntil([&] {
      program_conn_->ReceiveSome(got, 65536, 0);
      return got.size() >= atLeast;
    });
    return got;
  }

  int toHost_[2]{-1, -1}, fromHost_[2]{-1, -1};
  std::string browserInbox_;
  ManualClock clock_;
  RelaySettings settings_;
  std::unique_ptr<HostRelay> relay_;
  LocalListener program_;
  std::unique_ptr<LocalConnection> program_conn_;
};

TEST_F(HostRelayTest, WaitsForTheProgramsNoticeThenCarriesBothWays) {
  BrowserSends("a");
  BrowserSends("p");
  EXPECT_TRUE(relay_->Step(0));
  EXPECT_FALSE(relay_->Connected());
  // The page tells the student why nothing happens yet.
  const std::string away = BrowserGot();
  const std::string said =
      "SZandrel Tessaly cannot be reached: it is not running, or Read the Web is not on.";
  EXPECT_EQ(away.rfind(said, 0), 0u) << away;
  EXPECT_EQ(away.find(';'), away.size() - 1) << away;  // one message, whole

  // The program starts and tells the waiting host at once; no retry time
  // passes.
  ProgramStarts();
  std::string why;
  auto notice = zt::ipc::ConnectLoopback(settings_.startPort, 1000, PeerPolicy::SameUser(), &why);
  ASSERT_TRUE(notice) << why;
  notice.reset();
  ASSERT_TRUE(StepUntil([&] { return relay_->Connected(); }));
  program_conn_ = program_.Accept(1000);
  ASSERT_TRUE(program_conn_);
  EXPECT_EQ(ProgramReads(2), "ap");  // what the add-on said meanwhile, in order

  // Page text and a character cut by the program's sends arrive whole.
  BrowserSends("t6,caf\xC3\xA9!");
  EXPECT_EQ(ProgramReads(9), "t6,caf\xC3\xA9!");
  ASSERT_EQ(program_conn_->SendRaw("IhA0,5,#FF0000;\xE2\x82", 1000), LocalConnection::Status::kOk);
  std::string first;
  ASSERT_TRUE(StepUntil([&] {
    first += BrowserGot();
    return !first.empty();
  }));
  EXPECT_EQ(first, "IhA0,5,#FF0000;");
  ASSERT_EQ(program_conn_->SendRaw("\xACW ;W ;", 1000), LocalConnection::Status::kOk);
  std::string rest;
  ASSERT_TRUE(StepUntil([&] {
    rest += BrowserGot();
    return rest.size() >= 9;
  }));
  EXPECT_EQ(rest, "\xE2\x82\xACW ;W ;");

  // The program closes the link: the host ends, and the browser's port
  // with it.
  program_conn_.reset();
  EXPECT_TRUE(StepUntil([&] { return relay_->Ended(); }));
  EXPECT_FALSE(relay_->Step(0));
}

TEST_F(HostRelayTest, WithoutANoticeItTriesAgainAfterItsRetryTime) {
  EXPECT_TRUE(relay_->Step(0));
  EXPECT_FALSE(BrowserGot().empty());
  clock_.Advance(settings_.retryMs);
  relay_->Step(0);
  EXPECT_EQ(BrowserGot(), "");  // the student is told once
  ProgramStarts();
  relay_->Step(0);
  EXPECT_FALSE(relay_->Connected());  // the next try is not due yet
  clock_.Advance(settings_.retryMs);
  relay_->Step(0);
  EXPECT_TRUE(relay_->Connected());
  EXPECT_EQ(BrowserGot(), "");
}

TEST_F(HostRelayTest, AFrameThatCannotBeReadEndsTheRelayAndTheProgramsConnection) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a length past the limit", std::string("\xFF\xFF\xFF\x7F", 4)},
      {"a message that is no string", Frame("{\"text\":\"a\"}")},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ProgramStarts();
    ASSERT_TRUE(StepUntil([&] { return relay_->Connected(); })) << c.what;
    program_conn_ = program_.Accept(1000);
    ASSERT_TRUE(program_conn_) << c.what;
    BrowserWrites(c.bytes);
    EXPECT_TRUE(StepUntil([&] { return relay_->Ended(); })) << c.what;
    std::string got;
    EXPECT_EQ(program_conn_->ReceiveSome(got, 100, 1000), LocalConnection::Status::kClosed) << c.what;
    program_.Close();
  }
}

// A message longer than any page the program reads is refused from its
// length alone, before its bytes are taken in, and the page hears why.
TEST_F(HostRelayTest, AMessageTooLongIsRefusedFromItsLengthAndThePageIsTold) {
  ProgramStarts();
  ASSERT_TRUE(StepUntil([&] { return relay_->Connected(); }));
  program_conn_ = program_.Accept(1000);
  ASSERT_TRUE(program_conn_);
  const uint32_t len = HostRelay::kMaxBrowserMessage + 1;
  std::string head(4, '\0');
  std::memcpy(head.data(), &len, 4);
  BrowserWrites(head + "\"xxxx");
  EXPECT_TRUE(StepUntil([&] { return relay_->Ended(); }));
  EXPECT_EQ(BrowserGot(), "SThis page is too long for Zandrel Tessaly to read: it reads pages of "
                          "up to 32 MB of text.;");
}

TEST_F(HostRelayTest, TheBrowserClosingThePortEndsTheRelay) {
  ProgramStarts();
  ASSERT_TRUE(StepUntil([&] { return relay_->Connected(); }));
  program_conn_ = program_.Accept(1000);
  ::close(toHost_[1]);
  toHost_[1] = -1;
  EXPECT_TRUE(StepUntil([&] { return relay_->Ended(); }));
  std::string got;
  EXPECT_EQ(program_conn_->ReceiveSome(got, 100, 1000), LocalConnection::Status::kClosed);
}

}  // namespace
}  // namespace zt::browserlink
