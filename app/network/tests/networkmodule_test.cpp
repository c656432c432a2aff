// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkmodule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/startup.h"
#include "app/network/frmnetworkusername.h"
#include "app/network/tests/networkfixture.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/net/tcpstream.h"
#include "platform/testing/testroots.h"

namespace NetworkModule::testing {
namespace {

using namespace NetworkConstants;
namespace user = zt::forms::user;

// Compared whole with the box's text, so the two spaces between the sentences count.
constexpr const char* kNotAvailable =
    "The Zandrel Tessaly Network Engine is not available at this time.  Please contact your "
    "Network Administrator for assistance.";
constexpr const char* kLocked =
    "The Zandrel Tessaly Network Engine is currently locked.  Please try again later or contact "
    "your Network Administrator.";

using NetworkModuleTest = NetworkTest;

// The last request of that code among those.
ServedRequest Last(const std::vector<ServedRequest>& requests, int code) {
  // If no request has the code, an empty request is returned. Its body then differs from the
  // expected one and the check fails plainly.
  ServedRequest found;
  for (const ServedRequest& r : requests) {
    if (r.code == code) found = r;
  }
  return found;
}
// Works on the list of requests as it is at the call; one that arrives later needs another call.
ServedRequest Last(const ScriptedServer& server, int code) { return Last(server.Requests(), code); }

// The rows share one connection and run in order. Most expect ANN as the user, so the row that
// logs on as CAROL comes near the end, and the log-off, which ends the connection, is last and
// carries CAROL.
TEST_F(NetworkModuleTest, EveryRequestCodeGoesOutInItsForm) {
  StartAndLogOn("ANN");
  // The client puts this machine's name in its requests, so the expected bodies are built with it
  // instead of a fixed text.
  const std::string h = zt::net::TcpStream::LocalHostName();
  ServerStore& store = client->Store();
  std::vector<std::string> sets;
  struct Case {
    int code;
    std::function<void()> op;
    std::string body;
  } cases[] = {
      {kAnswerKeepAlive,
       [&] {
         // The server asks first and the client's "1" is the answer. Sync then waits for a later
         // reply, by which time the pushed request has been handled.
         server.Push("2");
         Sync();
       },
       "1"},
      {kKeepAlive, [&] { loop.AdvanceTime(2 * 60000); }, "2"},
      {kUsageEvent, [&] { store.LogServerEvent(302, "Essay.rtf"); },
       "3§" + h + "§ANN§302§Essay.rtf"},
      {kUserList, [&] { client->GetNetworkUserList(); }, "100§" + h + "§§"},
      {kLogOn, [&] { client->LogOnToServer("ANN"); }, "101§" + h + "§ANN§¦¦10.0¦127.0.0.1"},
      {kLogOnDetail, [&] { client->LogOnToServer("ANN"); },
       "220§" + h + "§ANN§3°5°2026°9°7°2¦¦10.0¦127.0.0.1"},
      {kChangeUser, [&] { client->ChangeNetUserName("ANN", "BOB"); },
       "104§" + h + "§ANN§BOB§¦¦10.0¦127.0.0.1"},
      {kReadPref, [&] { store.GetNetworkPref("FontSize", "View", "12", ""); },
       "201§" + h + "§ANN§§FontSize°View°12"},
      {kWritePref, [&] { store.SaveNetworkPref("Key", "Toolbar", "V", "ToolbarSet_Class.zqs"); },
       "203§" + h + "§ANN§ToolbarSet_Class.zqs§Key°Toolbar°V"},
      {kToolbarSetNames, [&] { store.GetNetworkButtonSetList(sets); }, "204§" + h + "§ANN§"},
      {kToolbarSetExists, [&] { store.NetworkButtonSetExists("Class"); },
       "205§" + h + "§ANN§Class"},
      {kServerOption, [&] { client->GetNetworkLogonOption(); }, "206§" + h + "§§UserLogon§"},
      {kServerOption, [&] { client->GetNetworkAccountListOption(); },
       "206§" + h + "§§ShowAccountList§"},
      {kServerVersion, [&] { client->GetServerVersion(); }, "207§" + h + "§ANN§"},
      {kTextMessages, [&] { store.GetServerMessages(); }, "208§" + h + "§ANN"},
      {kToolbarSetRequests, [&] { store.GetServerToolbarSetRequests(); }, "210§" + h + "§ANN"},
      {kFeatureLocks, [&] { store.GetServerLockFeatures(); }, "221§" + h + "§ANN"},
      {kCreateAccount,
       [&] {
         // The first log-on is answered 1, an unknown user, and the second is accepted. Between
         // them the fake frame says Yes to the account question, as it does when no answer is
         // queued, and that brings out the create request.
         server.On(kLogOn, Results({"1", ""}));
         server.Answer(kCreateAccount, "True");
         client->LogOnToServer("CAROL");
       },
       "102§" + h + "§CAROL"},
      {kLogOff, [&] { client->LogOffOfServer(false); }, "103§" + h + "§CAROL§"},
  };
  for (const Case& c : cases) {
    c.op();
    // Some go out without waiting for a reply: the server may still be
    // reading them.
    server.WaitUntil(
        [&](const std::vector<ServedRequest>& r) { return Body(Last(r, c.code)) == c.body; });
    // Checked again after the wait, so that a request that never came in the right form is
    // reported with its actual text.
    EXPECT_EQ(Body(Last(server, c.code)), c.body) << c.code;
  }
  EXPECT_FALSE(client->IsConnectedToServer());  // after the log-off
  // A log-off the program asked for is not a lost server, though both leave it unconnected.
  EXPECT_FALSE(client->IsServerLost());
}

TEST_F(NetworkModuleTest, WithoutAServerNameTheProgramRunsAlone) {
  // Takes back the address that SetUp stored; an empty name is what makes the client run without a
  // network.
  SetMachine("Installed", "ServerName", "");
  app::UserPorts& services = *client;
  EXPECT_FALSE(services.InitNetwork());
  EXPECT_FALSE(client->NetworkMode());
  EXPECT_FALSE(client->IsConnectedToServer());
  services.LogServerEvent(302, "Essay.rtf");
  EXPECT_FALSE(services.LogOnToServer("ANN"));
  // The calls above must not even try to connect, though the scripted server is listening on the
  // stored port.
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_TRUE(frame.boxes.empty());
  // "~" is the store's answer for a preference the network does not supply. The default of 12 is
  // not returned in its place, so the caller can tell the two apart.
  EXPECT_EQ(client->Store().GetNetworkPref("FontSize", "View", "12", ""), "~");
}

// Each row scripts the server and expects the exact order of requests. The account list option is
// asked for only when the log-on option comes to 0, and the list itself only when that option is
// True.
TEST_F(NetworkModuleTest, StartUpOutcomes) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool started;
    std::vector<int> codes;
  } cases[] = {
      {"dialog with the user list",
       [] {},
       true,
       {kServerVersion, kServerOption, kServerOption, kUserList}},
      {"automatic log-on",
       [&] { ScriptOptions("1", "True"); },
       true,
       {kServerVersion, kServerOption}},
      {"other option: no user list",
       [&] { ScriptOptions("3", "True"); },
       true,
       {kServerVersion, kServerOption}},
      {"unreadable option counts as 0",
       [&] { ScriptOptions("abc", "True"); },
       true,
       {kServerVersion, kServerOption, kServerOption, kUserList}},
      {"network start-up refused",
       [&] { ScriptOptions("-1", "True"); },
       false,
       {kServerVersion, kServerOption}},
      {"no account list: nothing to load",
       [&] { ScriptOptions("0", "False"); },
       true,
       {kServerVersion, kServerOption, kServerOption}},
      // The list may take eight times the usual wait, and no more.
      {"slow user list",
       [&] {
         server.On(kUserList, [this](const ServedRequest& r) {
           // The usual wait is 15 seconds, so eight times that is 120. A reply after 119 seconds
           // is just in time.
           clock.Advance(119000);
           return Replies{ScriptedServer::Ack(r, "Amy")};
         });
       },
       true,
       {kServerVersion, kServerOption, kServerOption, kUserList}},
      {"user list too slow",
       [&] { server.Silence(kUserList, [this] { clock.Advance(120000); }); },
       false,
       {kServerVersion, kServerOption, kServerOption, kUserList}},
  };
  for (const Case& c : cases) {
    // The server keeps its handlers from row to row, so the usual answers are put back before a
    // row's script changes some of them.
    ScriptOptions("0", "True");
    server.On(kUserList,
              [](const ServedRequest& r) { return Replies{ScriptedServer::Ack(r, "Amy")}; });
    c.script();
    frame.boxes.clear();
    // Requests of earlier rows stay in the server's list; counting them first lets CodesFrom see
    // only those of this start.
    const std::size_t from = server.Requests().size();
    EXPECT_EQ(client->InitNetwork(), c.started) << c.name;
    EXPECT_EQ(CodesFrom(from), c.codes) << c.name;
    EXPECT_EQ(client->IsConnectedToServer(), c.started) << c.name;
    EXPECT_EQ(frame.Texts(),
              c.started ? std::vector<std::string>{} : std::vector<std::string>{kNotAvailable})
        << c.name;
    // The longer wait holds for the user list alone. It has to be back at 15 seconds whether the
    // list came or not.
    EXPECT_EQ(client->GetConnection().WaitSeconds(), 15) << c.name;
    client->LogOffOfServer(true);
  }
}

TEST_F(NetworkModuleTest, UserListIsSortedAndSuppressible) {
  // The names are parted by "¦", and the empty one between amy and Bob must be dropped.
  server.Answer(kUserList, "Zed¦amy¦¦Bob");
  ASSERT_TRUE(client->InitNetwork());
  // The order goes by character code, where capitals come before small letters, so amy follows
  // Zed.
  EXPECT_EQ(client->LoadNetworkUserNames(), (std::vector<std::string>{"Bob", "Zed", "amy"}));
  app::SuppressUserNameList = true;
  EXPECT_TRUE(client->LoadNetworkUserNames().empty());
  // Freed while the list is still suppressed. With the flag cleared afterwards, the empty result
  // can only come from the freeing, and it shows that loading does not ask the server again.
  client->FreeNetworkUserNames();
  app::SuppressUserNameList = false;
  EXPECT_TRUE(client->LoadNetworkUserNames().empty());
}

// The results of request 101 decide the outcome: 1 is an unknown user, 2 one already logged on, 5
// a locked server and 6 a wrong version. An empty result or another number, such as 7, lets the
// user on, and only then is the detail request sent.
TEST_F(NetworkModuleTest, LogOnResults) {
  const std::string created =
      "The user 'Carol' does not exist on the network.  Create a new account?";
  struct Case {
    const char* name;
    std::vector<std::string> results;  // of request 101, in turn
    const char* createdReply;          // of request 102
    std::deque<int> answers;
    bool loggedOn;
    std::vector<std::string> boxes;
    std::vector<int> codes;  // after the option request
  } cases[] = {
      {"accepted", {""}, "True", {}, true, {}, {kLogOn, kLogOnDetail}},
      {"any other number is accepted", {"7"}, "True", {}, true, {}, {kLogOn, kLogOnDetail}},
      {"already logged on",
       {"2"},
       "True",
       {},
       false,
       {"The user Carol is already logged on to the Network Engine."},
       {kLogOn}},
      {"locked", {"5"}, "True", {}, false, {kLocked}, {kLogOn}},
      {"wrong version",
       {"6"},
       "True",
       {},
       false,
       {"Incorrect version.  You must be running Zandrel Tessaly 9.9.  You are running Zandrel "
        "Tessaly " +
        app::VersionNumberText + "."},
       {kLogOn}},
      {"new account",
       {"1", ""},
       "True",
       {6},
       true,
       {created},
       {kLogOn, kCreateAccount, kServerOption, kLogOn, kLogOnDetail}},
      {"new account declined", {"1"}, "True", {7}, false, {created}, {kLogOn}},
      {"new account refused",
       {"1"},
       "False",
       {6},
       false,
       {created, "Unable to create a new network account."},
       {kLogOn, kCreateAccount}},
      {"account made yet still unknown",
       {"1"},
       "True",
       {6},
       false,
       {created, "Unable to create a new network account."},
       {kLogOn, kCreateAccount, kServerOption, kLogOn}},
  };
  // The wrong version box names the server's version, so it must be scripted before the first
  // start. The other rows show that a differing version alone does not stop a log-on.
  server.Answer(kServerVersion, "9.9");
  for (const Case& c : cases) {
    ASSERT_TRUE(client->InitNetwork()) << c.name;
    // Results repeats its last entry. {"1"} therefore leaves the user unknown even after the
    // account is made, while {"1", ""} accepts the second try.
    server.On(kLogOn, Results(c.results));
    server.Answer(kCreateAccount, c.createdReply);
    frame.boxes.clear();
    frame.answers = c.answers;
    // A row that succeeded leaves Carol here, which would hide a later row that wrongly sets the
    // name or fails to.
    app::CurrentUserName.clear();
    // A log-on begins with an option request, which is the one skipped. After an account is made
    // the log-on is run again from its start, so those rows list a second option request before
    // the second 101.
    const std::size_t from = server.Requests().size() + 1;  // past the option request
    EXPECT_EQ(client->LogOnToServer("Carol"), c.loggedOn) << c.name;
    EXPECT_EQ(frame.Texts(), c.boxes) << c.name;
    EXPECT_EQ(CodesFrom(from), c.codes) << c.name;
    // A log-on that fails must leave both the program's and the client's user name empty.
    EXPECT_EQ(app::CurrentUserName, c.loggedOn ? "Carol" : "") << c.name;
    EXPECT_EQ(client->NetworkUserName(), c.loggedOn ? "Carol" : "") << c.name;
    client->LogOffOfServer(true);
  }
  // The account question speaks its own prompt.
  ASSERT_FALSE(frame.boxes.empty());
  // The boxes are cleared for each row, so these are the last row's, and its first box is the
  // account question.
  EXPECT_EQ(frame.boxes[0].prompt, "Press Enter to create a new account");
  EXPECT_EQ(frame.boxes[0].style, app::kMbYesNo | app::kMbQuestion);
}

TEST_F(NetworkModuleTest, AutomaticLogOnMakesTheAccountWithoutAsking) {
  // A log-on option of 1 means automatic log-on, with no window and no question.
  ScriptOptions("1", "True");
  server.On(kLogOn, Results({"1", ""}));
  server.Answer(kCreateAccount, "True");
  ASSERT_TRUE(client->InitNetwork());
  // Start-up: no window, the account's own name.
  EXPECT_TRUE(client->GetNetworkUserName(""));
  // The account was unknown, yet no box appeared. In the ordinary log-on the same answer from the
  // server leads to a question.
  EXPECT_TRUE(frame.boxes.empty());
  // The Windows user name set in SetUp, taken because no name was passed in.
  EXPECT_EQ(app::CurrentUserName, "student1");
  // Field 2 of a request is the user name, counting from the code as field 0.
  EXPECT_EQ(Last(server, kCreateAccount).Field(2), "student1");
}

TEST_F(NetworkModuleTest, NamesTakeTheServersLetterCaseOnlyWithTheAccountList) {
  struct Case {
    const char* showAccountList;
    const char* sent;
  } cases[] = {{"True", "Student1"}, {"False", "STUDENT1"}};
  for (const Case& c : cases) {
    ScriptOptions("0", c.showAccountList);
    server.Answer(kUserList, "Student1¦Other");
    ASSERT_TRUE(client->InitNetwork());
    // With the option False, start-up does not fetch the list. Setting it by hand gives both rows
    // the same names, so only the option can explain the different letter case sent.
    client->SetUpNetworkUserList("Student1¦Other");
    ASSERT_TRUE(client->LogOnToServer("STUDENT1"));
    EXPECT_EQ(Last(server, kLogOn).Field(2), c.sent) << c.showAccountList;
    client->LogOffOfServer(true);
  }
}

// Unlike a first log-on, a change of user takes result 6, the wrong version, as accepted, and the
// texts of its boxes are shorter.
TEST_F(NetworkModuleTest, ChangeOfUserResults) {
  const std::string question = "The user 'Bob' does not exist.  Create a new account?";
  struct Case {
    const char* name;
    std::vector<std::string> results;
    const char* createdReply;
    std::deque<int> answers;
    bool changed;
    std::vector<std::string> boxes;
  } cases[] = {
      {"accepted", {""}, "True", {}, true, {}},
      {"wrong version is accepted", {"6"}, "True", {}, true, {}},
      {"already logged on", {"2"}, "True", {}, false, {"The user Bob is already logged on."}},
      {"locked", {"5"}, "True", {}, false, {kLocked}},
      {"new account", {"1", ""}, "True", {6}, true, {question}},
      {"new account declined", {"1"}, "True", {7}, false, {question}},
      {"new account refused",
       {"1"},
       "False",
       {6},
       false,
       {question, "Unable to create a new account."}},
  };
  // One connection serves all the rows, so a row that fails must leave it fit for the next.
  StartAndLogOn("ANN");
  for (const Case& c : cases) {
    server.On(kChangeUser, Results(c.results));
    server.Answer(kCreateAccount, c.createdReply);
    frame.boxes.clear();
    frame.answers = c.answers;
    // Each row changes from ANN, even after one that was accepted; the name to leave is the
    // caller's to give.
    EXPECT_EQ(client->ChangeNetUserName("ANN", "Bob"), c.changed) << c.name;
    EXPECT_EQ(frame.Texts(), c.boxes) << c.name;
    // Refusal or not, a change of user never costs the connection.
    EXPECT_TRUE(client->IsConnectedToServer()) << c.name;
  }
}

// The log-on window, answered by a script.
class LogOnWindowTest : public NetworkTest {
 protected:
  // Runs the log-on step with the window driven by action.
  bool Run(const std::string& current, std::function<void(frmNetworkUserName&)> action) {
    // The action runs inside GetNetworkUserName, while the window is open, so it has to end by
    // closing the window. The cast holds because the log-on window is the only form these tests
    // open.
    script.OnModal([&](zt::forms::Form& f) { action(static_cast<frmNetworkUserName&>(f)); });
    return client->GetNetworkUserName(current);
  }
  static void Enter(frmNetworkUserName& w, const std::string& name) {
    // The box may already hold a name, such as one refused a moment ago, and typing must not be
    // mixed with it.
    w.comboUserName.SetText("");
    user::Type(w.comboUserName, name);
    user::Press(w.cmdOK);
  }
  zt::forms::DialogScript script;
};

TEST_F(LogOnWindowTest, ARefusedNameLeavesTheWindowOpenForAnother) {
  server.Answer(kUserList, "Amy¦Student1");
  // The first name is refused as already logged on and the second accepted, both within a single
  // showing of the window.
  server.On(kLogOn, Results({"2", ""}));
  ASSERT_TRUE(client->InitNetwork());
  // Taken before the window opens, so the test asks only that the depth rises by one and falls
  // back, whatever it was.
  const int depth = app::ModalDialogDepth();
  int depthInside = 0;
  EXPECT_TRUE(Run("", [&](frmNetworkUserName& w) {
    depthInside = app::ModalDialogDepth();

    EXPECT_EQ(w.Caption(), "Welcome to Zandrel Tessaly - Log on to Network");
    // Inside the action a failed ASSERT leaves only the action, not the test. It keeps List(1)
    // from being read when there are too few names.
    ASSERT_EQ(w.comboUserName.ListCount(), 2);
    EXPECT_EQ(w.comboUserName.List(1), "Student1");
    // Twips as placed, to the pixel.
    EXPECT_NEAR(w.lblUserName.Top(), 1610, 15);
    EXPECT_NEAR(w.comboUserName.Top(), 1950, 15);
    EXPECT_NEAR(w.cmdOK.Top(), 2715, 15);
    EXPECT_NEAR(w.cmdCancel.Top(), 2715, 15);
    Enter(w, "Amy");
    // After a refusal the window must be usable again: still shown, on top, with its box and both
    // buttons enabled. Otherwise the second name could not be entered.
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.cmdOK.Enabled());
    EXPECT_TRUE(w.cmdCancel.Enabled());
    EXPECT_TRUE(w.comboUserName.Enabled());
    EXPECT_TRUE(w.Topmost());
    Enter(w, "Student1");
  }));
  EXPECT_EQ(depthInside, depth + 1);
  EXPECT_EQ(app::ModalDialogDepth(), depth);
  EXPECT_EQ(frame.Texts(),
            std::vector<std::string>{"The user Amy is already logged on to the Network Engine."});
  EXPECT_EQ(app::CurrentUserName, "Student1");
  // The candidate is kept in capitals, while the current user keeps the server's letter case.
  EXPECT_EQ(app::CandidateUserName, "STUDENT1");
  EXPECT_FALSE(app::UserNameCancelled);
  EXPECT_EQ(client->NetworkUserName(), "Student1");
}

TEST_F(LogOnWindowTest, CancelAtTheFirstLogOnTellsTheServerAndCloses) {
  ASSERT_TRUE(client->InitNetwork());
  EXPECT_FALSE(Run("", [](frmNetworkUserName& w) { user::Press(w.cmdCancel); }));
  EXPECT_TRUE(app::UserNameCancelled);
  // The log-off goes out without a reply to wait for, so the server may read it a little later.
  // Taking the last request is sound because start-up has already sent some.
  EXPECT_TRUE(server.WaitUntil([](const auto& r) { return r.back().code == kLogOff; }));
  EXPECT_FALSE(client->IsConnectedToServer());
}

TEST_F(LogOnWindowTest, AChangeOfUserGivenUpKeepsTheUserAndTheConnection) {
  StartAndLogOn("ANN");
  // Counted after the log-on, so the search for a log-off below covers only the change that was
  // given up.
  const std::size_t from = server.Requests().size();
  EXPECT_FALSE(Run("ANN", [](frmNetworkUserName& w) { user::Press(w.cmdCancel); }));
  EXPECT_TRUE(client->IsConnectedToServer());
  EXPECT_EQ(client->NetworkUserName(), "ANN");
  // Cancel means something else here than at the first log-on: with a user already logged on, it
  // must not tell the server to log off.
  for (int code : CodesFrom(from)) EXPECT_NE(code, kLogOff);
  // A refused change closes the window and changes nothing either.
  server.Answer(kChangeUser, "5");
  EXPECT_FALSE(Run("ANN", [](frmNetworkUserName& w) { Enter(w, "Bob"); }));
  EXPECT_EQ(client->NetworkUserName(), "ANN");
  EXPECT_EQ(app::CurrentUserName, "ANN");
  // An accepted one takes the new name.
  server.Answer(kChangeUser, "");
  // The same window and the same steps as the refused try; only the server's answer differs.
  EXPECT_TRUE(Run("ANN", [](frmNetworkUserName& w) { Enter(w, "Bob"); }));
  EXPECT_EQ(client->NetworkUserName(), "Bob");
  EXPECT_EQ(app::CurrentUserName, "Bob");
}

TEST_F(LogOnWindowTest, TheWindowListsNobodyWithoutTheAccountListOrWhenSuppressed) {
  struct Case {
    const char* showAccountList;
    bool suppressed;
    int listed;
  } cases[] = {{"True", false, 2}, {"False", false, 0}, {"True", true, 0}};
  for (const Case& c : cases) {
    ScriptOptions("0", c.showAccountList);
    ASSERT_TRUE(client->InitNetwork());
    // Sets the same two names in each row, so an empty window is due to the option or the
    // suppression and not to a list that was never filled.
    client->SetUpNetworkUserList("Amy¦Bob");
    app::SuppressUserNameList = c.suppressed;
    // A window that never opened leaves -1, which no row expects, so it cannot pass for an empty
    // list.
    int listed = -1;
    Run("", [&](frmNetworkUserName& w) {
      listed = w.comboUserName.ListCount();
      // Cancel at a first log-on also ends the connection, so the next row can start the network
      // anew.
      user::Press(w.cmdCancel);
    });
    EXPECT_EQ(listed, c.listed) << c.showAccountList << c.suppressed;
  }
}

// The whole road: a user logs on, the server serves preferences, a
// toolbar set and feature locks and sends a message, then drops the
// connection, and the program goes on with its local files.
TEST_F(NetworkModuleTest, ServerServesThenDropsAndTheProgramFallsBack) {
  app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
  std::filesystem::create_directories(app::Paths.SettingsFolder);
  // The three sources have different values: 18 from the server, 10 in the local file and 12 as
  // the default. Each result below therefore shows where it came from.
  zt::testing::WriteFile(app::Paths.SettingsFolder + "/ZTessalySettings.zqs",
                         "[View]\nFontSize=10\n");
  // These preference files use the client's store through a pointer, which is why TearDown drops
  // them before the client.
  prefs.emplace(&client->Store());
  server.On(kReadPref, [](const ServedRequest& r) {
    // Field 4 holds name, section and default, as in "FontSize°View°12", so the name is matched at
    // its start. Other preferences get "~", the sign that the server has none.
    const std::string value = r.Field(4).rfind("FontSize", 0) == 0 ? "18" : "~";
    return Replies{"202§" + r.slot + "§ANN°" + value};
  });
  server.Answer(kToolbarSetRequests, "Class");
  server.Answer(kFeatureLocks, "0°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°1°0°°1");
  StartAndLogOn("ANN");
  const std::string view = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\View";

  EXPECT_EQ(prefs->GetFromPrefFile(view, "FontSize", 12), "18");
  client->Store().GetServerToolbarSetRequests();
  EXPECT_EQ(toolbars.applied, std::vector<std::string>{"Class"});
  EXPECT_TRUE(client->Store().GetServerLockFeatures());
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_TRUE(client->Store().ServerLockFeaturesLoaded());
  server.Push("200§Hand in your essays");
  // The pushed message has no reply to wait for. Once this request is answered, the message sent
  // before it has been handled and its box recorded.
  Sync();
  EXPECT_EQ(frame.Texts().back(), "Message from Network Engine: Hand in your essays");

  server.Drop();
  // Counted after the drop, so only what the client still manages to send is seen.
  const std::size_t from = server.Requests().size();
  // The read that finds the connection gone already returns the local value; the caller neither
  // fails nor has to ask twice.
  EXPECT_EQ(prefs->GetFromPrefFile(view, "FontSize", 12), "10");  // the local file
  EXPECT_TRUE(client->IsServerLost());
  // Now that the server is known to be lost, this read goes to the local file without trying the
  // network.
  EXPECT_EQ(prefs->GetFromPrefFile(view, "FontSize", 12), "10");
  client->Store().LogServerEvent(302, "Essay.rtf");
  client->Store().GetServerMessages();
  EXPECT_TRUE(CodesFrom(from).size() <= 1u);  // at most the read that met the closed socket
  // No second connection was made: a lost server is not dialled again by reading, logging an event
  // or asking for messages.
  EXPECT_EQ(server.Connections(), 1);
}

}  // namespace
}  // namespace NetworkModule::testing
