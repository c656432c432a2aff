// Zandrel Tessaly - GPL-3.0-or-later
// The game pad's buttons, its held directions on a hand clock, and its
// event sounds; a pad that is unplugged or missing.
#include "app/toolbars/directinput.h"

#include <gtest/gtest.h>

#include <set>

#include "app/core/tests/nullspeech.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/modes/tests/nullmodes.h"
#include "app/toolbars/tests/nulltoolbarports.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace DirectInputModule {
namespace {

using Cmd = app::CommandId;

// The pad's actions and the windows they reach, in one.
struct Actions final : GamePadCommands, GamePadPage, Toolbars::testing::NullToolbarWindows {
  // What the pad set off, in order; the tests compare this list as a whole.
  std::vector<std::string> ran;
  // The commands the pad may run at the start. mnuScanCancelScanning is not among them, so a test
  // has to add it before a scan can be cancelled.
  std::set<Cmd> enabled{Cmd::mnuReadStartReading, Cmd::mnuNextPage,      Cmd::mnuPreviousPage,
                        Cmd::mnuScanNew,          Cmd::mnuThumbnailView, Cmd::mnuGetDefinition};
  // The active document's tag; a test sets 0 for no document.
  int16_t doc = 1;
  bool readingAllowed = true;
  int16_t ActiveDocTag() override { return doc; }
  bool CommandEnabled(Cmd id) override { return enabled.count(id) > 0; }
  bool ReadingAllowed() override { return readingAllowed; }
  bool DictionaryAllowed() override { return true; }
  // A plus marks a press and a minus a release, so "thumb 2+" is button 2 going down.
  void ThumbnailButton(int16_t, int b, bool p) override { ran.push_back("thumb " + std::to_string(b) + (p ? "+" : "-")); }
  void ThumbnailDirection(int16_t, int d) override { ran.push_back("thumb dir " + std::to_string(d)); }
  void PauseOrResumeReading() override { ran.push_back("read"); }
  void GoToNextPage(int16_t) override { ran.push_back("next"); }
  void GoToPreviousPage(int16_t) override { ran.push_back("previous"); }
  void ScanNew() override { ran.push_back("scan"); }
  void CancelScan() override { ran.push_back("cancel"); }
  void ToggleThumbnailView(int16_t) override { ran.push_back("thumbnails"); }
  void LookUpDefinition() override { ran.push_back("definition"); }
  void ActivateNextDocument() override { ran.push_back("next document"); }
  void MoveSelectionUpDown(bool up) override { ran.push_back(up ? "up" : "down"); }
  void MoveSelectionRight() override { ran.push_back("right"); }
  void MoveSelectionLeft() override { ran.push_back("left"); }
};

// Whether the window shows its thumbnails, reading aloud and the voices.
struct Around final : modes_test::NullStateFacts, app::testing::NullReadingStop {
  bool thumbs = false, reading = false;
  bool ThumbView(int16_t) override { return thumbs; }
  bool IsReading() override { return reading; }
};

// Notes each sound instead of playing it and reports success.
struct Player final : zt::gamepad::EventSoundPlayer {
  std::vector<std::string> played;
  bool Play(const std::string& sound) override {
    played.push_back(sound);
    return true;
  }
};

class GamePadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is one shared instance, so it is emptied before and after each test.
    zt::registry::RegistryControl::Reset();
    auto& r = zt::registry::RegistryControl::Instance();
    // Only button 2 and the north direction get a sound; the other buttons have no entry and stay
    // silent.
    r.CreateKey(r.CurrentUserRoot(), "AppEvents\\Schemes\\Apps\\Zandrel Tessaly\\ZTKGamePadButton2\\.current")
        .SetValue("", "/sounds/page.wav");
    r.CreateKey(r.CurrentUserRoot(), "AppEvents\\Schemes\\Apps\\Zandrel Tessaly\\ZTKGamePadAxisN\\.current")
        .SetValue("", "bell");
    // Joins the fake pad to the code under test; its presses reach the input through this sink.
    pad.SetSink(&input);
  }
  void TearDown() override { zt::registry::RegistryControl::Reset(); }

  zt::testing::ScopedRoots roots;
  // Declaration order matters from here on: the loop needs the clock, and the sounds and the input
  // are built from the members above them.
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  Actions actions;
  Around around;
  app::testing::SpeechRecorder voices{true};
  Player player;
  EventSounds sounds{player, around};
  // One Actions object fills the first three parameters, so commands, page moves and window
  // queries all meet in one record.
  GamePadInput input{actions, actions, actions, around, voices, sounds, loop};
  zt::gamepad::FakeGamePad pad;
};

TEST_F(GamePadTest, ButtonsRunTheirCommandsOnThePressOnly) {
  struct Case {
    int button;
    std::vector<std::string> ran;
  } cases[] = {{1, {"read"}}, {2, {"next"}}, {3, {"previous"}}, {4, {"scan"}}, {5, {"thumbnails"}},
               {6, {"definition"}}, {7, {"next document"}}, {8, {}}, {9, {}}, {0, {}}};
  // Each button is pressed and released, yet its command appears once, so the release runs
  // nothing. Buttons 0, 8 and 9 have no command.
  for (const Case& c : cases) {
    actions.ran.clear();
    pad.Button(c.button, true);
    pad.Button(c.button, false);
    EXPECT_EQ(actions.ran, c.ran) << c.button;
  }
  // Each press and release of button 2 played its sound; the others have none.
  EXPECT_EQ(player.played, (std::vector<std::string>{"/sounds/page.wav", "/sounds/page.wav"}));
}

TEST_F(GamePadTest, LocksDisabledCommandsAndTheThumbnailsTakeTheirShare) {
  actions.readingAllowed = false;
  pad.Button(1, true);
  // With the new scan off, button 4 falls back to cancelling, but that command is not enabled yet
  // either, so the press does nothing.
  actions.enabled.erase(Cmd::mnuScanNew);
  pad.Button(4, true);  // no new scan: the one running is cancelled
  actions.enabled.erase(Cmd::mnuScanCancelScanning);
  // Without a document the page buttons have nothing to turn.
  actions.doc = 0;
  pad.Button(2, true);
  EXPECT_EQ(actions.ran, (std::vector<std::string>{}));
  actions.enabled.insert(Cmd::mnuScanCancelScanning);
  // Cancelling a scan needs no document: doc is still 0 here.
  pad.Button(4, true);
  EXPECT_EQ(actions.ran, (std::vector<std::string>{"cancel"}));

  actions.ran.clear();
  actions.doc = 1;
  around.thumbs = true;
  // With the thumbnails showing, button 2 goes to them instead of turning the page, while button 5
  // keeps its own command. East reaches them as direction 7.
  pad.Button(2, true);
  pad.Button(5, true);  // leaves the thumbnails
  pad.Direction(zt::gamepad::kEast, true);
  EXPECT_EQ(actions.ran, (std::vector<std::string>{"thumb 2+", "thumbnails", "thumb dir 7"}));
  // While reading aloud no sound plays, the command still runs.
  around.thumbs = false;
  around.reading = true;
  // Button 2 has already sounded in this test, so the record is emptied before the silence is
  // checked.
  player.played.clear();
  pad.Button(2, true);
  EXPECT_TRUE(player.played.empty());
  EXPECT_EQ(actions.ran.back(), "next");
}

TEST_F(GamePadTest, AHeldDirectionRepeatsAfterHalfASecondThenTenTimesASecond) {
  // The press itself makes the first move at once, before any time passes.
  pad.Direction(zt::gamepad::kNorth, true);
  EXPECT_EQ(actions.ran.size(), 1u);
  // One millisecond short of the half second nothing more has happened; the next millisecond
  // brings the second move.
  loop.AdvanceTime(499);
  EXPECT_EQ(actions.ran.size(), 1u);
  loop.AdvanceTime(1);
  EXPECT_EQ(actions.ran.size(), 2u);
  // From 500 to 1000 ms the moves come at 600, 700, 800, 900 and 1000, five more, which makes
  // seven.
  loop.AdvanceTime(500);  // one second held
  EXPECT_EQ(actions.ran.size(), 7u);
  pad.Direction(zt::gamepad::kNorth, false);
  // A full second after the release adds no move, so the timer has stopped.
  loop.AdvanceTime(1000);
  EXPECT_EQ(actions.ran.size(), 7u);
  EXPECT_FALSE(input.RepeatRunning());
  // Every repeated move sounds like the first one, and the release adds no sound.
  EXPECT_EQ(player.played, std::vector<std::string>(7, "bell"));
  // Each move silenced the voices, as a key press does.
  EXPECT_EQ(voices.said, std::vector<std::string>(7, "stop"));
  // Even codes carry nothing.
  pad.Direction(2, true);
  EXPECT_EQ(actions.ran.size(), 7u);
  EXPECT_FALSE(input.RepeatRunning());
}

TEST_F(GamePadTest, AnUnpluggedPadStopsReportingAndAPluggedOneStarts) {
  pad.plugged = false;
  // This press is lost, not kept for later: after plugging in, the list holds only the second one.
  pad.Button(7, true);
  EXPECT_TRUE(actions.ran.empty());
  pad.plugged = true;
  pad.Button(7, true);
  EXPECT_EQ(actions.ran, (std::vector<std::string>{"next document"}));
  // With no pads at all the system's reader runs and reports nothing.
  auto none = zt::gamepad::OpenSystemGamePads(roots.Base());
  EXPECT_EQ(none->PadCount(), 0);
}

}  // namespace
}  // namespace DirectInputModule
