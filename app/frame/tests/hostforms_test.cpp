// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/hostforms.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/frame/tests/framenulls.h"
#include "app/modes/featurelocks.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"
#include "platform/testing/uiloop.h"

namespace {

// Stands in for both neighbours that frmInvisibleControls takes, which is why the tests pass it
// twice. Commands append a line to calls in the order they arrive, so a test can compare a whole
// sequence; questions are answered from the public fields and leave no line there.
class RecordingHost : public mainframe::testing::NullHostNeighbours {
 public:
  std::vector<std::string> calls;
  bool open = true, duplex = false, feederReady = false, starts = true;
  int32_t pages = 1;
  void SetScanningState(bool on) override { calls.push_back(on ? "scanning on" : "scanning off"); }
  void ContinueScanRun(int16_t tag) override { calls.push_back("next scan " + std::to_string(tag)); }
  void BatchModeEnded() override { calls.push_back("batch mode ended"); }
  bool DocumentOpen(int32_t) override { return open; }
  int32_t DocumentPageCount(int32_t) override { return pages; }
  bool PagesArriving(int32_t) override { return arriving; }
  bool arriving = false;
  // Counted in its own field instead of being logged, so that polling the feeder doesn't disturb
  // the sequences compared in calls.
  bool ADFReady() override {
    ++feederAsked;
    return feederReady;
  }
  int feederAsked = 0;
  bool DuplexMode() const override { return duplex; }
  void EnableFeederCommands() override { calls.push_back("feeder commands"); }
  void HideMagnifier() override { calls.push_back("magnifier off"); }
  void CollatePages(int32_t tag, int32_t before, int32_t backStart) override {
    calls.push_back("collate " + std::to_string(tag) + " " + std::to_string(before) + " " +
                    std::to_string(backStart));
  }
  // The call is logged even when the start fails: with starts false, reading stays false, and
  // IsReading then tells the caller that nothing began.
  void StartReading() override {
    calls.push_back("start reading");
    reading = starts;
  }
  std::string ActiveDocCaption() override { return "Essay"; }
  // The server's side of the usage events.
  void LogServerEvent(int code, const std::string& text) override {
    // Code and text are joined by a space, so code 305 with the caption "Essay" is stored as "305
    // Essay".
    serverEvents.push_back(std::to_string(code) + " " + text);
  }
  // Kept apart from calls, so a test can check the logged events without the "start reading"
  // lines.
  std::vector<std::string> serverEvents;
  bool reading = false, blinking = true;
  int32_t currentDoc = 2;
  bool IsReading() override { return reading; }
  int32_t CurrentDocTag() override { return currentDoc; }
  void RemoveSelectionMarks() override { calls.push_back("caret off"); }
  void DrawSelectionCaret() override { calls.push_back("caret on"); }
  bool CaretBlinking() override { return blinking; }
  void ShowFloatingWindows() override { calls.push_back("floating on"); }
  void HideFloatingWindows() override { calls.push_back("floating off"); }
  void SpeakHint(const std::string& text) override { calls.push_back("say " + text); }
};

// Runs the host forms on a manual clock: no timer fires until a test advances the loop, and the
// program-wide scan state, settings and locks are put back around each test.
class HostFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ScanRun = {};
    // This tag is the 3 in the expected "next scan 3" and "collate 3 0 2" lines.
    app::ScanRun.ScanDocTag = 3;
    app::Settings = {};
    app::ProgramClosing = false;
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  // The reporter captures this fixture, so it must be removed before the fixture goes away. The
  // feature locks are reset here because SetUp leaves them alone.
  void TearDown() override {
    zt::SetReporter(nullptr);
    app::FeatureLocks = app::FeatureLockFlags();
  }
  // The order of these three matters: the loop takes the clock's address and the scoped UI loop
  // takes the loop's, so each must be built after, and destroyed before, the one it points to.
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
  RecordingHost host;
  // A shorter name for the host's own vector. It stays valid after host = {}, which assigns into
  // the same object.
  std::vector<std::string>& serverEvents = host.serverEvents;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

TEST_F(HostFormsTest, TimersStartDisabledAndRunTheirOwnersWorkOnceOnTheClock) {
  frmInvisibleControls hosts(host, host);
  loop.AdvanceTime(10000);
  EXPECT_TRUE(host.calls.empty());
  app::Settings.MarathonModeOn = true;
  hosts.tmrMarathonMode.SetEnabled(true);
  loop.AdvanceTime(100);
  EXPECT_EQ(host.calls, std::vector<std::string>{"next scan 3"});
  EXPECT_FALSE(hosts.tmrMarathonMode.Enabled());
  // A timer that repeated would fire again in this long stretch and add a second "next scan 3".
  loop.AdvanceTime(10000);
  EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(HostFormsTest, TheCaretBlinksUntilTheSelectionIsNoLongerEmptyOrReadingStarts) {
  frmInvisibleControls hosts(host, host);
  hosts.Load();
  // Read from the timer after Load, so that one step of the loop is one blink whatever the
  // interval is.
  const int32_t blink = hosts.tmrCursor.Interval();
  ASSERT_GT(blink, 0);
  struct Case {
    const char* name;
    std::function<void()> stop;
    std::vector<std::string> last;  // the calls of the tick that stops it
    bool reported = false;
  };
  // Each case changes the host after three ticks, when the caret has just been taken off. The last
  // two differ only in blinking: a missing document is reported only if the caret is still meant
  // to blink.
  const Case cases[] = {
      {"a selection", [&] { host.blinking = false; }, {}},
      {"reading", [&] { host.reading = true; }, {"caret off"}},
      // The window closed and took its caret along: normal, not reported.
      {"the window closed",
       [&] {
         host.currentDoc = 0;
         host.blinking = false;
       },
       {}},
      {"a caret without a document", [&] { host.currentDoc = 0; }, {}, true},
  };
  for (const Case& c : cases) {
    // Brings the answers back to their defaults after the previous case's stop. The host object
    // itself stays the same, so the forms built on it go on using it.
    host = {};
    reports.clear();
    app::ScanRun.CaretVisible = false;
    hosts.StartCaretBlink();  // the caret was just drawn
    loop.AdvanceTime(blink);
    // If this second start took the caret as newly drawn again, the next tick would be another
    // "caret off" and the expected off, on, off would break.
    hosts.StartCaretBlink();  // blinking already: it keeps its beat
    for (int i = 0; i < 2; ++i) loop.AdvanceTime(blink);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"caret off", "caret on", "caret off"})) << c.name;
    host.calls.clear();
    c.stop();
    loop.AdvanceTime(blink);
    EXPECT_EQ(host.calls, c.last) << c.name;
    EXPECT_FALSE(hosts.tmrCursor.Enabled()) << c.name;
    // Five more intervals show that the timer has really stopped, not merely skipped a tick.
    loop.AdvanceTime(blink * 5);
    EXPECT_EQ(host.calls, c.last) << c.name;
    EXPECT_EQ(reports, c.reported ? std::vector<std::string>{"tmrcursor_Timer: no doc"}
                                  : std::vector<std::string>{})
        << c.name;
  }
}

// Follows one duplex run through both passes: the first ends in the prompt and another scan, the
// second in the collate.
TEST_F(HostFormsTest, TheDuplexPromptStartsTheBackSidesBeforeTheRunEnds) {
  frmInvisibleControls hosts(host, host);
  host.duplex = true;
  app::ScanRun.PagesBeforeScan = 0;
  host.pages = 1;  // a single sheet, on the glass
  hosts.tmrADF.SetEnabled(true);
  loop.AdvanceTime(2000);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "Turn over the document and place it on the scanner.  Click on 'OK' to begin scanning.");
  EXPECT_EQ(notices.seen[0].prompt, std::optional<std::string>("Press Enter to start scanning"));
  // The magnifier leaves the prompt free; scanning goes on.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"magnifier off", "next scan 3"}));
  EXPECT_EQ(app::ScanRun.DuplexPass, 2);
  // The back sides begin right after the pages already there: one front page gives 1 + 1 = 2. The
  // collate below receives this number as its last argument.
  EXPECT_EQ(app::ScanRun.BackSideFirstPage, 2);
  EXPECT_FALSE(hosts.tmrADF.Enabled());

  // The back side arrived: the run ends with the collate dialog.
  host.calls.clear();
  hosts.tmrADF.SetEnabled(true);
  loop.AdvanceTime(2000);
  // Scanning is switched off before the collate and once more after it, and the feeder commands
  // come last.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"scanning off", "collate 3 0 2", "scanning off",
                                                  "feeder commands"}));
  // Pass and first back page are back at their starting values, so the next run begins with front
  // sides.
  EXPECT_EQ(app::ScanRun.DuplexPass, 1);
  EXPECT_EQ(app::ScanRun.BackSideFirstPage, 0);
}

// The prompt waits for the student with the loop running: the feeder
// timer does not ask again meanwhile, or one sheet's back side would be
// scanned twice.
TEST_F(HostFormsTest, TheDuplexPromptIsAskedOnceWhileItWaitsForTheStudent) {
  frmInvisibleControls hosts(host, host);
  host.duplex = true;
  host.pages = 1;
  // Starts as true so that the check below also fails if the prompt never appears and the handler
  // never runs.
  bool tickingWhileAsked = true;
  // Called while the prompt is waiting for its answer, the one moment at which the timer's state
  // shows whether it could ask again.
  notices.answer = [&](const zt::Notice&) {
    tickingWhileAsked = hosts.tmrADF.Enabled();
    return zt::mb::kAnswerOk;
  };
  hosts.tmrADF.SetEnabled(true);
  loop.AdvanceTime(2000);
  EXPECT_FALSE(tickingWhileAsked);
  EXPECT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"magnifier off", "next scan 3"}));
  EXPECT_FALSE(hosts.tmrADF.Enabled());
}

// The scanned pages reach the document after the scan: the prompt and
// the collate wait for them, or they would count and move too few.
TEST_F(HostFormsTest, TheFeederTimerWaitsForTheScannedPages) {
  frmInvisibleControls hosts(host, host);
  host.duplex = true;
  host.arriving = true;
  hosts.tmrADF.SetEnabled(true);
  // Three times the wait that is enough for the prompt in the other tests, so the timer has fired
  // repeatedly while the pages are still arriving.
  loop.AdvanceTime(6000);
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(host.calls.empty());
  // The timer has to stay enabled here, since its next tick is what notices that the pages have
  // come.
  EXPECT_TRUE(hosts.tmrADF.Enabled());
  // The feeder was asked once: it had no paper then.
  EXPECT_EQ(host.feederAsked, 1);
  host.arriving = false;
  host.pages = 4;
  loop.AdvanceTime(2000);
  ASSERT_EQ(notices.texts.size(), 1u);
  // Counted only after all four pages are in: 4 + 1 = 5. Counting earlier would put the start of
  // the back sides among the fronts.
  EXPECT_EQ(app::ScanRun.BackSideFirstPage, 5);
  EXPECT_FALSE(hosts.tmrADF.Enabled());
}

TEST_F(HostFormsTest, TheDuplexPromptNamesTheStackAndCancelEndsTheRun) {
  frmInvisibleControls hosts(host, host);
  host.duplex = true;
  host.pages = 4;
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerCancel; };
  hosts.tmrADF.SetEnabled(true);
  loop.AdvanceTime(2000);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("side 2 of the last page on top"), std::string::npos);
  // Cancel leaves out the "next scan 3" that OK would bring and switches scanning off instead.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"magnifier off", "scanning off"}));
  EXPECT_EQ(app::ScanRun.DuplexPass, 1);

  // A closed scan document ends the run without a prompt.
  host.calls.clear();
  host.open = false;
  hosts.tmrADF.SetEnabled(true);
  loop.AdvanceTime(2000);
  // Still the one prompt from the cancelled run above; the closed document added none.
  EXPECT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(host.calls, std::vector<std::string>{"feeder commands"});
}

TEST_F(HostFormsTest, TheBatchWindowCountsDownAndEndScanningClosesIt) {
  frmInvisibleControls hosts(host, host);
  app::Settings.BatchModeInterval = 3;
  zt::forms::DialogScript script;
  std::vector<std::string> shown;
  // SetBatchModeState shows the window modally, so everything that happens while it is open has to
  // be driven from this handler, including the clock.
  script.OnModal([&](zt::forms::Form& f) {
    auto& batch = dynamic_cast<frmBatchMode&>(f);
    shown.push_back(batch.Caption());
    shown.push_back(batch.lblSeconds.Caption());
    loop.AdvanceTime(1000);
    shown.push_back(batch.lblSeconds.Caption());
    loop.AdvanceTime(2000);
    shown.push_back(batch.lblSeconds.Caption());  // the scan starts
    EXPECT_FALSE(hosts.tmrBatchMode.Enabled());
    // The count is already refilled from the interval when the scan starts, so enabling the timer
    // again counts from 3 and shows "2" a second later.
    EXPECT_EQ(app::ScanRun.BatchSecondsLeft, 3);
    hosts.tmrBatchMode.SetEnabled(true);  // the scan is done: count again
    loop.AdvanceTime(1000);
    shown.push_back(batch.lblSeconds.Caption());
    EXPECT_EQ(batch.cmdCancel.Caption(), "End &Scanning");
    // Ends the modal window; without it the SetBatchModeState call below would not return.
    zt::forms::user::Press(batch.cmdCancel);
  });
  hosts.SetBatchModeState(true);
  EXPECT_EQ(shown, (std::vector<std::string>{"Scan Repeatedly", "3", "2", "---", "2"}));
  // The 3 here is the document tag from SetUp, not the interval of three seconds.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"next scan 3", "batch mode ended"}));
  EXPECT_FALSE(hosts.tmrBatchMode.Enabled());
  // The window is hidden but can still be reached through the form after it has closed.
  EXPECT_FALSE(hosts.BatchWindow()->Visible());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

TEST_F(HostFormsTest, ReadingStartedIsLoggedOnlyWhenReadingStarts) {
  frmInvisibleControls hosts(host, host);
  // Here the host would start reading if asked, so only the lock can keep the event out of the
  // log.
  app::FeatureLocks.ReadingEnabled = false;  // the teacher's lock
  hosts.ReadEvent();
  app::FeatureLocks.ReadingEnabled = true;
  // Now the lock is open but the start fails: the event depends on reading having begun, not on
  // the request.
  host.starts = false;
  hosts.ReadEvent();
  EXPECT_TRUE(serverEvents.empty());
  host.starts = true;
  hosts.ReadEvent();
  EXPECT_EQ(serverEvents, std::vector<std::string>{"305 Essay"});
  app::ProgramClosing = true;  // app bar events do nothing during shutdown
  hosts.ReadEvent();
  EXPECT_EQ(serverEvents.size(), 1u);
}

TEST_F(HostFormsTest, TheWindowWatchSwitchesTheKeyCaptureAndTheFloatingWindows) {
  frmStartUpControls startUp;
  startUp.Load();
  EXPECT_FALSE(startUp.KeyCapDisabled());
  frmInvisibleControls hosts(host, host);
  // The link is set by hand, and through it leaving and entering the program switch the key
  // capture off and on.
  hosts.startUp = &startUp;
  hosts.AppDeactivated();
  EXPECT_TRUE(startUp.KeyCapDisabled());
  hosts.AppActivated();
  EXPECT_FALSE(startUp.KeyCapDisabled());
  hosts.HintShown("Open");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"floating off", "floating on", "say Open"}));
  hosts.Load();
  EXPECT_EQ(reports, std::vector<std::string>{"frmInvisibleControls loading prematurely"});
}

}  // namespace
