// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/frmappintegration.h"

#include <algorithm>

#include "app/online/browserlink/tests/browserlinkfixture.h"
#include "platform/ipc/loopback.h"

namespace browserlink::testing {
namespace {

// Runs the form against scripted add-on peers on a local socket: bytes go in from a peer, and the
// tests compare the window changes in f.log, the reports and the bytes that come back. Two things
// move only when a test moves them: arrivals are handled while Until or Settle polls, and delayed
// work runs when the loop's clock is advanced. A step must therefore be polled in before the clock
// is moved past its delay. Has looks for one exact entry in a log or report list.
bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(BrowserLinkTest, TwoPeersLendTwoPagesFollowTheHighlightRefreshOneAndClose) {
  f.frame.mozillaMode = true;
  Listen();
  Peer one = Connect();
  Peer two = Connect();
  ASSERT_EQ(f.windows.windows.size(), 2u);
  EXPECT_EQ(f.windows.W(1)->caption, "Mozilla Firefox Document");
  EXPECT_EQ(f.windows.W(1)->socket, 1);
  EXPECT_EQ(f.windows.W(2)->socket, 2);
  EXPECT_TRUE(f.frame.minimized);

  // Handshake, then each tab's page: "p", the program's request a second
  // later, the text.
  Send(one, "ap");
  Send(two, "p");
  ASSERT_TRUE(Receives(one, "Iz11z24W180;"));
  // The request for the text waits on the hand-moved clock, so the p commands have to be taken in
  // before this advance.
  loop.AdvanceTime(frmAppIntegration::kNewPageDelayMs);
  ASSERT_TRUE(Receives(one, "aG"));
  ASSERT_TRUE(Receives(two, "aG"));
  // The number after t counts the characters of the text, line break included: 15 for the
  // sentence, 2 for CR and LF, 3 for the last word make 20.
  Send(one, "t20,The first page.\r\nEnd");
  Send(two, "t11,Second page");
  ASSERT_TRUE(Until([&] { return f.windows.W(2)->text == "Second page"; }));
  ASSERT_TRUE(Until([&] { return f.windows.W(1)->text == "The first page.\r\nEnd"; }));
  EXPECT_FALSE(form->PageTextPending(1));
  EXPECT_EQ(form->MozSockets(1)->state, frmAppIntegration::kTextReceived);

  // The user selects in the first tab and asks to read from there; the
  // reading engine's highlight goes back to that tab only.
  Send(one, "c4,5;r4,5;");
  ASSERT_TRUE(Until([&] { return Has(f.log, "read"); }));
  AppSelection& sel = *f.windows.Selection(1);
  // One-based 5 is sent as 4, and colour 10 as #00FF00. The last argument picks the command: false
  // gives hA, true gives hB.
  sel.BrowserHighlight(5, 5, 10, false);   // the spoken word "first"
  sel.BrowserHighlight(1, 15, 12, true);   // the unit, scrolled to
  sel.BrowserUnHighlight(5, 5, false);
  ASSERT_TRUE(Receives(one, "hA4,5,#00FF00;hB0,15,#FF0000;uA"));
  // The second peer's bytes are read afresh here, so a highlight sent to the wrong connection
  // would show up.
  EXPECT_EQ(Received(two).find('h'), std::string::npos);

  // The second tab is reloaded: only its window is emptied and refilled.
  Send(two, "b");
  // Received text accumulates, and the first aG is still in it; searching for aG would succeed at
  // once, so the wait is for four bytes. The clock stands still because b asks without the delay
  // that p has.
  ASSERT_TRUE(Until([&] { return Received(two).size() >= 4; }));
  EXPECT_EQ(Received(two), "aGaG");
  EXPECT_TRUE(f.windows.W(2)->text.empty());
  Send(two, "t13,Reloaded page");
  ASSERT_TRUE(Until([&] { return f.windows.W(2)->text == "Reloaded page"; }));
  EXPECT_EQ(f.windows.W(1)->text, "The first page.\r\nEnd");

  // Both tabs close: their windows go (saying nothing to a closed peer),
  // and 100 ms after the last the listener is gone.
  one.socket.reset();
  two.socket.reset();
  ASSERT_TRUE(Until([&] { return !f.windows.IsOpen(1) && !f.windows.IsOpen(2); }));
  EXPECT_EQ(form->MozSockets(1)->state, frmAppIntegration::kFree);
  // Closing the last window only schedules the end of the listener; it stays open until the clock
  // moves.
  EXPECT_TRUE(form->Listening());
  loop.AdvanceTime(AttachedDocuments::kCloseIntegrationMs);
  EXPECT_FALSE(form->Listening());
  EXPECT_TRUE(Has(f.log, "app bar closed"));
  EXPECT_TRUE(Has(f.log, "main window restored"));
  EXPECT_FALSE(Has(reports, "mozSendData"));
  // The next Read the Web opens it again.
  EXPECT_TRUE(form->StartMozillaListener());
}

// Each case plays its steps on a new form with one peer. In the cut text, t10 announces ten
// characters: hello goes to the window at once, world is taken from the next chunk to complete the
// count, and only then is c0,3; read as a command.
TEST_F(BrowserLinkTest, CommandsOfOneConnection) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // bytes sent, or "+ms": time passing
    std::string log;                 // what happened to the windows, reading, frame
    std::string sent;                // what the add-on received
    std::function<void(Fakes&)> setup = nullptr;
  } cases[] = {
      {"a word in one chunk", {"t5,hello"}, "clear 1 | text 1 [hello]", ""},
      {"text cut by the chunk, then a selection",
       {"t10,hello", "worldc0,3;"}, "clear 1 | text 1 [hello] | text 1 [world] | select 1 0,3", ""},
      {"a selection while the page is asked for is made again with its text",
       {"p", "+1000", "c0,2;", "t5,hello"},
       "clear 1 | select 1 0,2 | clear 1 | text 1 [hello] | select 1 0,2", "aGuA"},
      {"a selection and a read in one chunk: no selection, reading starts",
       {"t5,hello", "c0,2;r1,3;"}, "clear 1 | text 1 [hello] | read", ""},
      {"no reading before the page's text", {"r0,0;"}, "", ""},
      {"no reading while the teacher locks it", {"t5,hello", "r0,0;"}, "clear 1 | text 1 [hello]", "",
       [](Fakes& k) { k.reading.allowed = false; }},
      {"a second p while a page is under way asks once", {"p", "p", "+1000"}, "clear 1", "aG"},
      {"b while loading asks for nothing", {"L", "b", "+1000"}, "", ""},
      {"b asks at once", {"b"}, "clear 1", "aG"},
      {"b with alternative texts on", {"b"}, "clear 1", "AG", [](Fakes& k) { k.frame.readAltText = true; }},
      {"a command for the window, with its selection first",
       {"t5,hello", "c1,2;mmnuGetDefinition;"}, "clear 1 | text 1 [hello] | select 1 1,2 | menu mnuGetDefinition 1", ""},
      {"a command id cut by the chunk", {"mmnuGet", "Definition;"}, "menu mnuGetDefinition 1", ""},
      {"a speed beyond the voice's limit", {"W500;"}, "toolbar speed 350", ""},
      {"a speed that is no number changes nothing", {"Wfast;"}, "", ""},
      {"the handshake in a read mode the add-on does not know", {"a"}, "", "Iz24W180;",
       [](Fakes& k) { k.frame.readMode = "Reading Test"; }},
      {"page text while the program closes reaches no window", {"t5,hello"}, "clear 1", "",
       [](Fakes& k) { k.frame.shuttingDown = true; }},
      {"a text with a length that is no number is empty", {"tx,f"}, "clear 1", ""},
      {"an endless command closes its connection", {"d" + std::string(5000, 'x')}, "unload 1", ""},
  };
  for (const Case& c : cases) {
    // Setup changes the new fakes, so it has to follow Fresh, which replaces them, and come before
    // the connection is made.
    Fresh();
    if (c.setup) c.setup(f);
    Listen();
    Peer peer = Connect();
    // Marked after connecting, so the opening of the window is not part of the expected log.
    const std::size_t from = f.log.size();
    for (const std::string& step : c.steps) {
      if (step[0] == '+') {
        loop.AdvanceTime(std::stoi(step.substr(1)));
      } else {
        Send(peer, step);
      }
      // Each step is handled before the next is sent. Otherwise two sends could arrive as one
      // chunk, and the cases about cut text and commands would no longer test the cut.
      Settle();
    }
    EXPECT_EQ(LogFrom(from), c.log) << c.what << " reports: " << Joined(reports);
    EXPECT_EQ(Received(peer), c.sent) << c.what;
  }
}

TEST_F(BrowserLinkTest, DebugLinesAreLoggedOnOneLine) {
  Listen();
  Peer peer = Connect();
  // CR, LF and the control character each become one blank, which gives two blanks inside the
  // logged line and one at its end.
  Send(peer, "dpage\r\nloaded\x01;");
  ASSERT_TRUE(Until([&] { return !f.frame.logLines.empty(); }));
  EXPECT_EQ(f.frame.logLines[0], "Firefox DEBUG page  loaded ");
}

TEST_F(BrowserLinkTest, AnEndlessCommandClosesItsConnectionAlone) {
  Listen();
  Peer good = Connect();
  Peer bad = Connect();
  Send(bad, "d");
  // No semicolon ever ends the command. The form is not polled between the sends, so it cannot
  // close the connection while the peer is still writing.
  for (int i = 0; i < 5; ++i) Send(bad, std::string(1000, 'x'));
  EXPECT_TRUE(PeerSeesClose(bad));
  EXPECT_FALSE(f.windows.IsOpen(2));
  // The report quotes just the first 80 characters of the command: the d and 79 of the x's.
  EXPECT_TRUE(Has(reports, "MozDoCommand missing sep: d" + std::string(79, 'x')));
  Send(good, "t2,ok");
  EXPECT_TRUE(Until([&] { return f.windows.W(1)->text == "ok"; }));
}

TEST_F(BrowserLinkTest, ANewConnectionTakesTheFirstFreeNumber) {
  Listen();
  Peer a = Connect();
  Peer b = Connect();
  a.socket.reset();
  // The form must have noticed the close before the next peer connects, or number 1 would still be
  // taken.
  ASSERT_TRUE(Until([&] { return form->MozSockets(1)->state == frmAppIntegration::kFree; }));
  Peer c = Connect();
  EXPECT_EQ(form->MozSocketCount(), 2);
  // Connection numbers are reused but window numbers go on: the third window holds socket 1.
  EXPECT_EQ(f.windows.W(3)->socket, 1);
  Send(c, "a");
  EXPECT_TRUE(Receives(c, "I"));
  // The answer to the handshake went to the new holder of number 1 and not to the peer that
  // stayed.
  EXPECT_EQ(Received(b), "");
}

TEST_F(BrowserLinkTest, ClosingTheWindowSaysGoodbyeTwiceAndClosesTheConnection) {
  struct Case {
    bool shuttingDown;
    const char* goodbye;
  } cases[] = {{false, "W ;W ;"}, {true, "W ;W ;X"}};
  for (const Case& c : cases) {
    Fresh();
    Listen();
    Peer peer = Connect();
    f.windows.shuttingDown = c.shuttingDown;
    f.windows.Unload(1);
    EXPECT_TRUE(PeerSeesClose(peer));
    // PeerSeesClose keeps reading until the connection is closed, so got holds the whole goodbye
    // by now.
    EXPECT_EQ(peer.got, c.goodbye);
    EXPECT_EQ(form->MozSockets(1)->state, frmAppIntegration::kFree);
  }
}

TEST_F(BrowserLinkTest, RefreshingEveryPageAsksEachConnection) {
  Listen();
  Peer a = Connect();
  Peer b = Connect();
  // Set after both peers connected: the setting is looked at when a page is asked for, and turns
  // aG into AG.
  f.frame.readAltText = true;
  form->MozRefreshPages();
  EXPECT_TRUE(Receives(a, "AG"));
  EXPECT_TRUE(Receives(b, "AG"));
  // No socket, or a negative one: nothing at all.
  const std::size_t from = f.log.size();
  form->MozNewPage(0);
  form->MozNewPage(-1);
  EXPECT_EQ(LogFrom(from), "");
}

TEST_F(BrowserLinkTest, ADictionaryPageIsShownInTheBrowser) {
  Listen();
  Peer peer = Connect();
  EXPECT_EQ(form->OpenMozillaDict(1, "/home/ann/dict result/result.htm"), 1);
  // The path becomes a File address with its blank written as %20, ended by the semicolon that
  // closes a command.
  EXPECT_TRUE(Receives(peer, "dFile:///home/ann/dict%20result/result.htm;"));
}

TEST_F(BrowserLinkTest, AListenerThatCannotOpenIsReported) {
  zt::ipc::LocalListener other;
  // The same path is occupied first, so the form's own attempt has to fail.
  ASSERT_EQ(other.Listen(f.frame.link, zt::ipc::PeerPolicy::SameUser()),
            zt::ipc::LocalListener::Result::kListening);
  EXPECT_FALSE(form->StartMozillaListener());
  EXPECT_TRUE(Has(reports, "StartMozillaListener"));
  EXPECT_EQ(form->MozSockets(0)->state, frmAppIntegration::kFree);
}

TEST_F(BrowserLinkTest, TheStartUpNoticeReachesAWaitingHelper) {
  zt::ipc::LoopbackListener helper;
  // Port 0 lets the system choose a free port, and the form is then told the real number.
  ASSERT_EQ(helper.Listen(0, zt::ipc::PeerPolicy::SameUser()), zt::ipc::LoopbackListener::Result::kListening);
  f.frame.startPort = helper.Port();
  form->AcknowledgeZTessalyStartup();
  // The connection is the notice and it is closed at once, so its owner may
  // already be gone from the socket table when the helper takes it: refused
  // or admitted, it has arrived (the relay connects either way).
  auto notice = helper.Accept(0);
  EXPECT_TRUE(notice || helper.RefusedPeers() == 1);
  if (notice) {
    std::string got;
    // A closed status with no bytes tells a finished notice from a connection left open, which
    // would run into the timeout.
    EXPECT_EQ(notice->ReceiveSome(got, 10, 1000), zt::ipc::LocalConnection::Status::kClosed);
    EXPECT_TRUE(got.empty());  // nothing is sent
  }
  helper.Close();
  form->AcknowledgeZTessalyStartup();  // nobody waits
  EXPECT_TRUE(Has(reports, "Winsock2_Error"));
}

}  // namespace
}  // namespace browserlink::testing
