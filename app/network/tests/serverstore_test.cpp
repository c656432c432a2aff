// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/serverstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/common/fields.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/network/tests/networkfixture.h"
#include "platform/core/packagedcall.h"
#include "platform/core/secrets.h"
#include "platform/core/workerthread.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace NetworkModule::testing {
namespace {

using namespace NetworkConstants;

// The last segment is the part that counts as the section: the requests carry it as plain View,
// and the fixture's local file keeps the same preferences under [View].
constexpr const char* kView = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\View";

// Logged on as ANN, with the user's preference file in place and the
// preference layer asking the server first.
class ServerStoreTest : public NetworkTest {
 protected:
  // The settings folder, its file and the scripted read reply must all be in place before
  // StartAndLogOn, so that whatever the log-on reads already meets them. The local FontSize of 10
  // differs from the server's 18 and from the default of 12 the tests pass, so a returned value
  // tells which source it came from.
  void SetUp() override {
    NetworkTest::SetUp();
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    zt::testing::WriteFile(LocalFile(), "[View]\nFontSize=10\n");
    prefs.emplace(&client->Store());
    // The server keeps FontSize as 18 and Blank as an empty text.
    server.On(kReadPref, [](const ServedRequest& r) {
      const std::string key = Piece(r.Field(4), kListSeparator, 1);
      // "~" stands for a preference the server does not keep. It has to differ from an empty text,
      // which is a real answer.
      const std::string value = key == "FontSize" ? "18" : key == "Blank" ? "" : "~";
      // The reply repeats the slot of its request, which is how the waiting read recognises it.
      return Replies{"202§" + r.slot + "§ANN°" + value};
    });
    StartAndLogOn("ANN");
  }
  std::string LocalFile() const { return app::Paths.SettingsFolder + "/ZTessalySettings.zqs"; }
  std::string LocalText() const { return zt::testing::ReadFile(LocalFile()); }
  // Returns copies in order of arrival, so a test can compare counts before and after a step
  // without disturbing the server's record.
  std::vector<ServedRequest> RequestsOf(int code) const {
    std::vector<ServedRequest> out;
    for (const ServedRequest& r : server.Requests()) {
      if (r.code == code) out.push_back(r);
    }
    return out;
  }
  ServerStore& store() { return client->Store(); }
  zt::testing::RecordedNotices notices;  // the core's own messages
};

TEST_F(ServerStoreTest, WhatTheServerKeepsWinsAndWhatItLacksComesFromTheLocalFile) {
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "FontSize", 12), "18");
  // Kept as an empty text: an answer, the local file untouched.
  const std::string before = LocalText();
  // The default of 5 must not replace the empty text. Only "~" means that nothing is kept.
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "Blank", 5), "");
  EXPECT_EQ(LocalText(), before);
  // Not kept: the default, written back - to the server, while connected.
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "Zoom", 100), "100");
  // One write in all: the reads of FontSize and Blank wrote nothing back. The assertion also
  // guards the [0] on the next line.
  ASSERT_EQ(RequestsOf(kWritePref).size(), 1u);
  EXPECT_EQ(RequestsOf(kWritePref)[0].Field(4), "Zoom°View°100");
  EXPECT_EQ(LocalText(), before);
}

TEST_F(ServerStoreTest, AWriteTheServerDoesNotAcknowledgeLandsInTheLocalFile) {
  // The server swallows the write and the test clock jumps 15 seconds as it arrives, so the
  // time-out is reached without a real wait.
  server.Silence(kWritePref, [this] { clock.Advance(15000); });
  prefs->SaveToPrefFile(kView, "FontSize", "22");
  EXPECT_FALSE(client->IsConnectedToServer());
  EXPECT_NE(LocalText().find("FontSize=22"), std::string::npos);
  // Counted after the connection is given up, so a read that still turned to the server would
  // raise the number.
  const std::size_t seen = server.Requests().size();
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "FontSize", 12), "22");
  EXPECT_EQ(server.Requests().size(), seen);
}

// A text the wire cannot carry is no connection failure: nothing is sent, the client stays
// connected, the problem is reported, and the local file takes the value. From then on reads of
// this preference stay local until a value that can travel is saved.
TEST_F(ServerStoreTest, AValueThatCannotTravelIsKeptInTheLocalFile) {
  prefs->SaveToPrefFile(kView, "FontSize", "日本語");
  EXPECT_TRUE(RequestsOf(kWritePref).empty());
  EXPECT_NE(LocalText().find("FontSize=日本語"), std::string::npos);
  // Read back from the local file: the server's older 18 never shadows it.
  const std::size_t reads = RequestsOf(kReadPref).size();
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "FontSize", 12), "日本語");
  EXPECT_EQ(RequestsOf(kReadPref).size(), reads);
  EXPECT_TRUE(client->IsConnectedToServer());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "NetworkModule::SaveNetworkPref"),
            reports.end());
  // A value that travels goes to the server again, and so do the reads.
  prefs->SaveToPrefFile(kView, "FontSize", "24");
  EXPECT_EQ(RequestsOf(kWritePref).size(), 1u);
  // The scripted server still answers 18 whatever was written, so getting 18 and not 24 proves
  // that this read went out to it.
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "FontSize", 12), "18");
}

TEST_F(ServerStoreTest, AWaitIsEndedOnlyByItsOwnReply) {
  // The keep-alive falls due while the preference read waits, and its
  // acknowledgement comes first.
  loop.AdvanceTime(60000);
  // These 59000 ms and the 1000 ms the silenced read adds below make 60000, so the next keep-alive
  // falls due in the middle of the wait.
  loop.AdvanceTime(59000);
  // Takes the place of the read reply set in SetUp. The read's answer now comes only with the
  // keep-alive's replies.
  server.Silence(kReadPref, [this] { clock.Advance(1000); });
  server.On(kKeepAlive, [](const ServedRequest& r) {
    // The acknowledgement has an empty text. Were it taken for the read's answer, the result below
    // would be empty and not Blue. The second reply names slot 1 outright, because r.slot here is
    // the keep-alive's own slot.
    return Replies{ScriptedServer::Ack(r, ""), "202§1§ANN°Blue"};
  });
  // Leaves out the log-on and whatever the two time advances sent.
  const std::size_t from = server.Requests().size();
  EXPECT_EQ(store().GetNetworkPref("Colour", "View", "", ""), "Blue");
  EXPECT_EQ(CodesFrom(from), (std::vector<int>{kReadPref, kKeepAlive}));
  EXPECT_TRUE(client->IsConnectedToServer());
}

// A parsed list gets an empty entry at index 0 and the names from index 1, and a trailing
// separator adds no name. A reply that is empty or begins with a separator leaves the caller's
// array alone.
TEST_F(ServerStoreTest, ToolbarSetLists) {
  struct Case {
    const char* reply;
    std::vector<std::string> sets;
  } cases[] = {
      {"Class¦Study¦", {"", "Class", "Study"}},
      {"One", {"", "One"}},
      {"", {"old"}},  // an empty list leaves the array as it was
      {"¦X", {"old"}},
  };
  for (const Case& c : cases) {
    // Starts from a marker entry, so an untouched array can be told from a cleared one.
    std::vector<std::string> sets{"old"};
    ServerStore::ParseNetworkButtonSetList(c.reply, sets);
    EXPECT_EQ(sets, c.sets) << c.reply;
  }
  server.Answer(kToolbarSetNames, "Class¦Study¦");
  std::vector<std::string> sets;
  store().GetNetworkButtonSetList(sets);
  EXPECT_EQ(sets, (std::vector<std::string>{"", "Class", "Study"}));

  struct Exists {
    const char* reply;
    bool exists;
  } answers[] = {{"True", true}, {"false", false}, {"1", true}, {"", false}, {"maybe", false}};
  for (const Exists& e : answers) {
    server.Answer(kToolbarSetExists, e.reply);
    EXPECT_EQ(store().NetworkButtonSetExists("Class"), e.exists) << e.reply;
  }
}

TEST_F(ServerStoreTest, SetsTheServerAsksForAreAnnouncedAndAppliedUnlessTheyLeaveTheFolder) {
  // Class is applied, the two names with path parts are refused with one report each, and the
  // empty item ends the list before Study is reached.
  server.Answer(kToolbarSetRequests, "Class°../../evil°a/b°°Study");
  store().GetServerToolbarSetRequests();
  // Items up to the first empty one.
  EXPECT_EQ(toolbars.applied, std::vector<std::string>{"Class"});
  EXPECT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "NetworkModule::LoadServerToolbarSet"), 2);
}

TEST_F(ServerStoreTest, MessagesShowOneBoxEachInOrder) {
  struct Case {
    const char* reply;
    std::vector<std::string> boxes;
  } cases[] = {
      {"Hand in°Log off at 3",
       {"Message from Network Engine: Hand in", "Message from Network Engine: Log off at 3"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The frame gathers boxes across cases, so each case starts from none.
    frame.boxes.clear();
    server.Answer(kTextMessages, c.reply);
    store().GetServerMessages();
    EXPECT_EQ(frame.Texts(), c.boxes) << c.reply;
    for (const ShownBox& b : frame.boxes) EXPECT_EQ(b.style, app::kMbOk | app::kMbInformation);
  }
}

TEST_F(ServerStoreTest, ServerLocksApplyUnlessADocumentsAreInForce) {
  // The leading 0 is the flag that turns reading off. In the document's list further down that
  // flag is 1.
  const std::string readingLocked = "0°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°0°°1";
  server.Answer(kFeatureLocks, "");
  EXPECT_FALSE(store().GetServerLockFeatures());
  EXPECT_FALSE(store().ServerLockFeaturesLoaded());

  server.Answer(kFeatureLocks, readingLocked);
  EXPECT_TRUE(store().GetServerLockFeatures());
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_TRUE(store().ServerLockFeaturesLoaded());

  // Clears what the server's locks set, so that the last check sees only the document's.
  app::ResetLockState();
  modes_test::NullModeProgramPorts noWindows;
  fileModule::ApplyDocLockFeatures(noWindows, "1°1°1°1°1°1°1°1°1°1°1°0°1°1°1°1°1°1°1°0°°1");
  // The server would still answer with reading locked. An unchanged count shows that it is not
  // even asked while a document's locks are in force.
  const std::size_t asked = RequestsOf(kFeatureLocks).size();
  EXPECT_FALSE(store().GetServerLockFeatures());
  EXPECT_EQ(RequestsOf(kFeatureLocks).size(), asked);
  EXPECT_TRUE(app::FeatureLocks.ReadingEnabled);
}

TEST_F(ServerStoreTest, AReplyTooLongToReadEndsItsRequestAndTheStudentHearsOfIt) {
  // 1.1 MB of locks on the wire: dropped, its request answered with
  // nothing at once (no time-out runs), and the server stays.
  std::string locks;
  while (locks.size() < 1700000) locks += "1°";  // 3 bytes here, 2 on the wire
  // The loop stops at 566,667 pairs, which is 1,700,001 bytes here and 1,133,334 on the wire, just
  // past the 1 MB limit.
  server.Answer(kFeatureLocks, locks);
  frame.boxes.clear();
  EXPECT_FALSE(store().GetServerLockFeatures());
  EXPECT_FALSE(store().ServerLockFeaturesLoaded());
  EXPECT_TRUE(client->IsConnectedToServer());
  EXPECT_FALSE(client->IsServerLost());
  ASSERT_EQ(frame.Texts().size(), 1u);
  EXPECT_EQ(frame.Texts()[0],
            "The classroom server sent a message too long to be read (more than 1 MB). The "
            "program goes on without it.");
  EXPECT_EQ(frame.boxes[0].style, app::kMbOk | app::kMbExclamation);
  // The next request is answered as before.
  EXPECT_EQ(prefs->GetFromPrefFile(kView, "FontSize", 12), "18");
  // Still the one box from before: the dropped message left nothing behind that could spoil the
  // following reply.
  EXPECT_EQ(frame.Texts().size(), 1u);
}

TEST_F(ServerStoreTest, UsageEventsCarryNoPasswordAndGoNowhereOnceTheServerIsLost) {
  zt::secrets::Register("Teach3r!");
  store().LogServerEvent(317, "password Teach3r! typed");
  ASSERT_EQ(RequestsOf(kUsageEvent).size(), 1u);
  // The mask is four asterisks whatever the password's length.
  EXPECT_EQ(RequestsOf(kUsageEvent)[0].Field(4), "password **** typed");
  zt::secrets::Forget("Teach3r!");

  server.Drop();
  Sync();  // meets the closed connection: lost
  ASSERT_TRUE(client->IsServerLost());
  // An event sent to a lost server must not wait for a time-out, so the clock has to stand still
  // across the call.
  const int64_t now = clock.NowMs();
  store().LogServerEvent(302, "Essay.rtf");
  EXPECT_EQ(RequestsOf(kUsageEvent).size(), 1u);
  EXPECT_EQ(clock.NowMs(), now);
}

TEST_F(ServerStoreTest, OtherThreadsGetTheLocalFilesAndTheirEventsGoThroughTheUiLoop) {
  zt::WorkerThread worker(&loop);
  ASSERT_TRUE(worker.Start());
  // Starts as true, so the false checked below can only come from the worker.
  bool connected = true;
  std::string value;
  // The infinite wait keeps the captured locals alive until the call has run. Off the UI thread
  // the store answers as if not connected and gives "~" even though 12 was passed as the default,
  // which sends the preference layer to the local file.
  worker.ExecuteInThread(zt::MakeFuncCall([&] {
                           connected = store().IsConnected();
                           value = store().Get("FontSize", "View", "12", "");
                           store().LogServerEvent(302, "Essay.rtf");
                         }),
                         zt::kInfinite);
  worker.Shutdown(5000);
  EXPECT_FALSE(connected);
  EXPECT_EQ(value, "~");
  // The worker only queued the event. Nothing is sent until the UI loop runs.
  EXPECT_TRUE(RequestsOf(kUsageEvent).empty());
  loop.RunPending();  // the event, on the UI thread
  ASSERT_EQ(RequestsOf(kUsageEvent).size(), 1u);
  EXPECT_EQ(RequestsOf(kUsageEvent)[0].Field(4), "Essay.rtf");
}

}  // namespace
}  // namespace NetworkModule::testing
