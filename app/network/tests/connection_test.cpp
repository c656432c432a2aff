// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/connection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/network/tests/networkfixture.h"
#include "platform/core/text.h"

namespace NetworkModule::testing {
namespace {

using namespace NetworkConstants;

using ConnectionTest = NetworkTest;

// The rows show the limits: a wait is held to 15 to 60 seconds and a keep-alive interval to 2 to
// 10 minutes, so 5 becomes 15 and 90 becomes 60. Text that is no number, or an empty value, ends
// at the lower limit, and 20 and 3 pass unchanged. The stored settings are compared too, since the
// corrected number has to replace the bad one there.
TEST_F(ConnectionTest, WaitSettingsAreCorrectedAndWrittenBack) {
  struct Case {
    const char* wait;
    const char* ping;
    int waitSeconds;
    int pingMinutes;
  } cases[] = {
      {"5", "1", 15, 2},
      {"90", "12", 60, 10},
      {"abc", "", 15, 2},
      {"20", "3", 20, 3},
  };
  for (const Case& c : cases) {
    SetMachine("Network", "MaxWaitSeconds", c.wait);
    SetMachine("Network", "PingIntervalMinutes", c.ping);
    client->GetConnection().ReadWaitSettings();
    EXPECT_EQ(client->GetConnection().WaitSeconds(), c.waitSeconds) << c.wait;
    EXPECT_EQ(client->GetConnection().KeepAliveMinutes(), c.pingMinutes) << c.ping;
    EXPECT_EQ(Machine("Network", "MaxWaitSeconds"), std::to_string(c.waitSeconds));
    EXPECT_EQ(Machine("Network", "PingIntervalMinutes"), std::to_string(c.pingMinutes));
  }
}

TEST_F(ConnectionTest, SlotsNumberFromOneAndAreFreedByTheirReplies) {
  ASSERT_TRUE(client->InitNetwork());
  Connection& c = client->GetConnection();
  // Counted after the start, so that whatever the start itself sent stays out of the checks below.
  const std::size_t start = server.Requests().size();
  // A reply naming slot 0 frees nothing and ends no wait; the reply to
  // the request's own slot does.
  server.On(kServerVersion, [](const ServedRequest& r) {
    return Replies{"1§0§207§stray", ScriptedServer::Ack(r, "10.0")};
  });
  EXPECT_EQ(client->GetServerVersion(), "10.0");
  // This request goes out between two waited ones and must not keep slot 1 either, or the version
  // request after it would carry slot 2.
  EXPECT_TRUE(c.SendToServer(Request(kAnswerKeepAlive), false));
  EXPECT_EQ(client->GetServerVersion(), "10.0");
  const auto requests = server.Requests();
  // The three requests are version, keep-alive answer and version.
  ASSERT_EQ(requests.size(), start + 3);
  for (std::size_t i = start; i < requests.size(); ++i) EXPECT_EQ(requests[i].slot, "1") << i;
  EXPECT_EQ(c.PendingSlots(), 0);
  // Every request carries the client's date and time.
  EXPECT_EQ(requests[start].date, "03-05-2026");
  // Both texts come from the fixture's fixed time, 5 March 2026 at 09:07:02: month first, and
  // every part padded with zeros.
  EXPECT_EQ(requests[start].time, "09:07:02");
  // On the wire a request ends with the single Windows-1252 byte for » and a line feed.
  EXPECT_EQ(requests[start].bytes.substr(requests[start].bytes.size() - 2), "\xBB\n");
}

// The rows share one connection, so their order matters: "103" ends the connection and has to stay
// last. Unknown codes and replies to slots that nobody waits on must pass without a box, an answer
// or a slot left pending.
TEST_F(ConnectionTest, EveryServerMessageCode) {
  StartAndLogOn();
  struct Case {
    const char* message;
    std::vector<int> sent;  // by the client in answer, before the sync
    std::vector<std::string> boxes;
    std::vector<std::string> applied;
    bool connectedAfter;
  } cases[] = {
      {"200§Please save your work",
       {},
       {"Message from Network Engine: Please save your work"},
       {},
       true},
      {"209§Class",
       {},
       {"The Zandrel Tessaly Network Engine has requested you load the toolbar set \"Class\".  "
        "This toolbar set will now be loaded from the Zandrel Tessaly Network Engine."},
       {"Class"},
       true},
      {"2", {kAnswerKeepAlive}, {}, {}, true},
      {"999§whatever", {}, {}, {}, true},
      {"1§77§205§True", {}, {}, {}, true},  // a reply to no request
      {"103", {}, {}, {}, false},           // the log-off is not answered with 103
  };
  for (const Case& c : cases) {
    frame.boxes.clear();
    toolbars.applied.clear();
    // The server's record of requests grows over the whole test, so each row looks only at what
    // arrived after this index.
    const std::size_t from = server.Requests().size();
    server.Push(c.message);
    Sync();
    std::vector<int> expected = c.sent;
    // For the row "2" this gives the version request followed by the keep-alive answer; for the
    // other rows, the version request alone.
    expected.insert(expected.begin(), kServerVersion);  // the sync goes out first
    // Sync ends with the reply to its own request, which does not tell whether the answer to the
    // pushed message has reached the server yet. Reading the codes without this wait could miss
    // it.
    server.WaitForRequests(from + expected.size());
    EXPECT_EQ(CodesFrom(from), expected) << c.message;
    EXPECT_EQ(frame.Texts(), c.boxes) << c.message;
    EXPECT_EQ(toolbars.applied, c.applied) << c.message;
    EXPECT_EQ(client->IsConnectedToServer(), c.connectedAfter) << c.message;
    EXPECT_EQ(client->GetConnection().PendingSlots(), 0) << c.message;
  }
  // The log-off in the last row counts as a lost server, unlike a connection that was never made.
  EXPECT_TRUE(client->IsServerLost());
}

// The version request gets no reply of its own; the script sends that reply only when the
// keep-alive answer arrives. The client therefore has to handle the server's message while it is
// still waiting: one that put it off until after the wait would never get "10.0".
TEST_F(ConnectionTest, AKeepAliveOfTheServerIsAnsweredOnItsOwnSlot) {
  StartAndLogOn();
  // The server's keep-alive comes while request 207 waits in slot 1.
  server.On(kServerVersion, [this](const ServedRequest&) {
    server.Push("2");
    return Replies{};
  });
  server.On(kAnswerKeepAlive, [](const ServedRequest&) { return Replies{"1§1§207§10.0"}; });
  EXPECT_EQ(client->GetServerVersion(), "10.0");
  const auto requests = server.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.back().code, kAnswerKeepAlive);
  // Slot 1 is still held by the version request, so the answer takes the next one. Both are free
  // at the end, although the script replies to slot 1 alone.
  EXPECT_EQ(requests.back().slot, "2");
  EXPECT_EQ(client->GetConnection().PendingSlots(), 0);
}

TEST_F(ConnectionTest, MessagesWithBadCodesAreReportedAndTheRestHandled) {
  StartAndLogOn();
  // Two messages arrive in one piece, each ended by ». The first has a code that is no number;
  // dropping the rest of the piece with it would lose "after".
  server.PushRaw(zt::text::ToCp1252("abc§x»200§after»\n"));
  Sync();
  EXPECT_EQ(frame.Texts(), std::vector<std::string>{"Message from Network Engine: after"});
  EXPECT_NE(std::find(reports.begin(), reports.end(), "NetworkModule::ProcessIncomingMessage"),
            reports.end());
  EXPECT_TRUE(client->IsConnectedToServer());
}

// With an interval of 3 minutes, two minutes send nothing and the third sends one keep-alive. The
// second falls due three minutes later.
TEST_F(ConnectionTest, KeepAliveEveryNthMinuteAndAnUnansweredOneLosesTheServer) {
  SetMachine("Network", "PingIntervalMinutes", "3");
  StartAndLogOn();
  const std::size_t from = server.Requests().size();
  loop.AdvanceTime(2 * 60000);
  EXPECT_EQ(CodesFrom(from), std::vector<int>{});
  loop.AdvanceTime(60000);
  EXPECT_EQ(CodesFrom(from), std::vector<int>{kKeepAlive});
  // Set so that the loss of the server has a reading to stop; it must be stopped exactly once.
  reading.reading = true;
  // The next one is not answered: its wait runs out.
  server.Silence(kKeepAlive, [this] { clock.Advance(15000); });
  loop.AdvanceTime(3 * 60000);
  EXPECT_EQ(CodesFrom(from), (std::vector<int>{kKeepAlive, kKeepAlive}));
  EXPECT_TRUE(client->IsServerLost());
  EXPECT_FALSE(client->IsConnectedToServer());
  EXPECT_EQ(reading.stops, 1);
  // From now on nothing is sent, and the keep-alive is off.
  EXPECT_EQ(client->GetServerVersion(), "");
  loop.AdvanceTime(10 * 60000);
  // Ten more minutes would have brought three keep-alives had the timer still been running.
  EXPECT_EQ(CodesFrom(from).size(), 2u);
}

TEST_F(ConnectionTest, ADeadServerEndsInTheTimeOut) {
  // Nobody greets the connection.
  server.Greet(false, [this] { clock.Advance(15000); });
  EXPECT_FALSE(client->InitNetwork());
  EXPECT_FALSE(client->IsConnectedToServer());
  EXPECT_FALSE(client->IsServerLost());  // never connected
  EXPECT_EQ(frame.Texts(),
            std::vector<std::string>{"The Zandrel Tessaly Network Engine is not available at this "
                                     "time.  Please contact your Network Administrator for "
                                     "assistance."});
}

TEST_F(ConnectionTest, AConnectionTheServerClosesIsLostAtOnce) {
  StartAndLogOn();
  server.Drop();
  // No clock moves: the closed socket ends the wait, not the time-out.
  EXPECT_EQ(client->GetServerVersion(), "");
  EXPECT_TRUE(client->IsServerLost());
  EXPECT_FALSE(client->IsConnectedToServer());
  EXPECT_EQ(clock.NowMs(), 0);
}

TEST_F(ConnectionTest, NothingIsSentOrKeptWhileNotConnected) {
  Connection& c = client->GetConnection();
  // Repeated, so that a slot kept by a refused request would add up in the count below. Sending
  // must not open a connection by itself either.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.SendToServer(Request(kUsageEvent).Field("x"), true));
  EXPECT_EQ(c.PendingSlots(), 0);
  EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
}  // namespace NetworkModule::testing
