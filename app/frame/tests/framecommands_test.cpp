// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framecommands.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/users.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/readcommands.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/tests/nullmodes.h"
#include "app/toolbars/tests/nulltoolbarports.h"
#include "app/toolbars/toolbarcommands.h"
#include "app/pageview/pageviewface.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/messagebox.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/userinput.h"

namespace mainframe {
namespace {

using testing::SpeechRecorder;

// Drives the frame through menu commands, bar toggles and mouse clicks, and checks the log in ran,
// the spoken phrases, the notices and the state of the bars. The first fixture uses the commands
// the frame has once it is shown; the second, further down, adds the toolbar commands with fakes
// behind them. Both empty ran after showing the frame, so that a test sees only its own entries.
// Several tests change globals such as the speech flag, the feature locks or the bars' visibility.
class FrameCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    app::SpeakButtonsOn = true;  // after the settings load
    ran.clear();
  }
  void TearDown() override {
    app::SpeakButtonsOn = false;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id, const std::string& caption = "") {
    frame->Dispatcher().HandleMenuItem(id, caption, 0, false);
  }
};

TEST_F(FrameCommandTest, CommandsSpeakAndHandOver) {
  struct Case {
    const char* id;
    std::vector<std::string> ran;
    const char* said;
  } cases[] = {
      {"mnuSaveAs", {"Reading.ResetReading", "vocalonModule.FileSaveAsCommand"}, "Save file as dialog"},
      {"mnuOpen", {"fileModule.OpenFile "}, "Open file dialog"},
  };
  for (const Case& c : cases) {
    ran.clear();
    speech.said.clear();
    Run(c.id);
    // The comparison is exact, down to the blank that ends the entry for mnuOpen.
    EXPECT_EQ(ran, c.ran) << c.id;
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << c.id;
  }
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

// The log-on window of a change of user, answered by the test.
struct LogonWindow : app::testing::NullStartupWindows {
  bool HasUserNameWindow() const override { return true; }
  void ShowUserNameWindow() override {
    ++shown;
    app::CandidateUserName = answer;
    // An empty answer counts as cancelling, so a test that leaves answer alone plays a user who
    // backs out.
    app::UserNameCancelled = answer.empty();
  }
  std::string answer;
  int shown = 0;
};

TEST_F(FrameCommandTest, ChangeUserClosesNothingUntilItCanGoOn) {
  LogonWindow logon;
  fakes.neighbours.startup = &logon;
  // A reference, so the assignments below change the fake the frame works with and not a copy.
  int& logonOption = fakes.users.logonOption;
  app::SharedFolderLayout = true;  // program users of their own
  docs.windows = {docwindow::WindowEntry{2, "Essay.txt", false}};

  // A station that logs on under the account's name keeps its user and
  // its documents.
  logonOption = 1;
  Run("mnuChangeUser");
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("You cannot change to a different user name"), std::string::npos);
  EXPECT_TRUE(ran.empty());

  // A document that stays open keeps the user: no log-on is asked.
  logonOption = 0;
  notices.texts.clear();
  docs.closeAllCloses = false;
  Run("mnuChangeUser");
  // Closing was tried and is logged, but it did not succeed, so the command stops before the
  // log-on window.
  EXPECT_EQ(ran, (std::vector<std::string>{"Reading.CloseAllDocs"}));
  EXPECT_EQ(logon.shown, 0);
  EXPECT_EQ(app::CurrentUserName, "ANN");

  // Every document closed: the log-on is asked; cancelling it keeps the
  // user, and nothing says the command is missing.
  docs.closeAllCloses = true;
  Run("mnuChangeUser");
  EXPECT_EQ(logon.shown, 1);
  EXPECT_EQ(app::CurrentUserName, "ANN");
  EXPECT_TRUE(notices.texts.empty());
  // logon is local to this test while the fixture lives on into TearDown, so the pointer is taken
  // back before it dangles.
  fakes.neighbours.startup = nullptr;
}

TEST_F(FrameCommandTest, ACommandWithoutItsProcedureIsNotAvailableYet) {
  // Rows whose procedures this frame is left without.
  frame->Dispatcher().Registry().Remove(Cmd::mnuAddSound);
  frame->Dispatcher().Registry().Remove(Cmd::mnuBookmarks);
  Run("mnuAddSound", "Add &Voice Note...");
  Run("mnuBookmarks");  // caption from the command bar
  ASSERT_EQ(notices.texts.size(), 2u);
  // The notice drops the caption's access key mark and its dots: "Add &Voice Note..." becomes "Add
  // Voice Note".
  EXPECT_EQ(notices.texts[0], "Add Voice Note: not available yet");
  EXPECT_NE(notices.texts[1].find(": not available yet"), std::string::npos);
  // With no caption passed in, the notice must still not fall back on the bare command id.
  EXPECT_EQ(notices.texts[1].find("mnuBookmarks"), std::string::npos);
  EXPECT_TRUE(ran.empty());
}

TEST_F(FrameCommandTest, FindTogglesTheFindBar) {
  docs.activeDoc = 2;
  Run("mnuSearch");
  EXPECT_TRUE(frame->FindBarVisible());
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
  // The two runs above showed and hid the bar, so a third would normally show it again; with
  // ReplaceMode set it stays hidden.
  ReplaceMode = true;
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
}

// The dialogs' view of the program: what was asked of the magnifier.
struct MagnifierRecorderParts : app::DialogMagnifier, app::MainWindowSource {
  void HideMagnifier() override { ++lowered; }
  zt::forms::Form* MainWindow() override { return nullptr; }
  app::testing::SpeechRecorder speech;
  int lowered = 0;
};
// The recorder's parts come first among the bases, so speech is already built when DialogPorts
// receives it. As a member of this struct it would be built only after both bases.
struct MagnifierRecorder final : MagnifierRecorderParts, app::DialogPorts {
  MagnifierRecorder() : DialogPorts{speech, *this, *this} {}
};

// Advanced hands the phrase over to the find dialog: the bar goes and the
// spoken-word magnifier stops standing over the dialog.
TEST_F(FrameCommandTest, TheFindBarsAdvancedButtonLowersTheMagnifier) {
  MagnifierRecorder magnifier;
  // Declared after magnifier, so it is destroyed first and the recorder outlasts it.
  app::Dialogs::Over over(fakes.dialogs, magnifier);
  docs.activeDoc = 2;
  Run("mnuSearch");
  ASSERT_TRUE(frame->FindBarVisible());
  // Drops whatever opening the bar has spoken, so that the exact comparison below sees the
  // button's phrase alone.
  speech.said.clear();
  auto* advanced = dynamic_cast<zt::forms::CommandButton*>(frame->FindControl("cmdFindAdvanced"));
  ASSERT_NE(advanced, nullptr);
  // Setting the value to true is what presses the button here; no click is sent.
  advanced->SetValue(true);
  EXPECT_EQ(magnifier.lowered, 1);
  EXPECT_FALSE(frame->FindBarVisible());
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing advanced replace dialog"});
}

TEST_F(FrameCommandTest, WindowsAreTiledOnTheDocumentArea) {
  zt::forms::Form one("frmChildDoc"), two("frmChildDoc");
  one.ShowAsMdiChild(*frame);
  two.ShowAsMdiChild(*frame);
  docs.windows = {{1, "One", false}, {2, "Two", false}};
  Run("mnuTileVertical");
  // The numbers come from the entries in docs.windows, while the positions checked next are those
  // of the two forms.
  EXPECT_EQ(ran, (std::vector<std::string>{"frmChildDoc.SizeDocControls 1",
                                           "frmChildDoc.SizeDocControls 2"}));
  // Vertical tiling puts the windows side by side, with different lefts and one shared top;
  // horizontal tiling stacks them, which swaps the two checks.
  EXPECT_NE(one.Left(), two.Left());
  EXPECT_EQ(one.Top(), two.Top());
  Run("mnuTileHorizontal");
  EXPECT_EQ(one.Left(), two.Left());
  EXPECT_NE(one.Top(), two.Top());
  EXPECT_EQ(speech.said.back(), "Tiling windows horizontally");
}

TEST_F(FrameCommandTest, TogglesShowAndHideTheirBarUnlessLocked) {
  Bars.comboBarOneVisible = false;
  frame->toggles[4]->Click();  // combo bar one
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Showing Reading");
  EXPECT_EQ(frame->pctTB2.Height(), 450);
  // What the user chose comes back at the next start.
  EXPECT_EQ(fakes.prefs.GetFromPrefFile(varModule::SettingsKey("View"), "ComboBarOneVisible", ""),
            "True");
  frame->toggles[0]->Click();  // button bar one
  EXPECT_FALSE(Bars.buttonBarOneVisible);
  EXPECT_EQ(frame->pctTB0Large.Height(), 120);  // a hidden bar keeps its strip
  // While the lock is off-limits to toolbars, a click must neither hide the shown bar nor speak.
  // The flag is global, so it is set back right after the click.
  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  speech.said.clear();
  frame->toggles[4]->Click();
  app::FeatureLocks.CustomizableToolbarsEnabled = true;
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_TRUE(speech.said.empty());
}

// A collapsed combo bar is a strip under the student's mouse: a left
// click on it, off its toggle, opens the bar again.
TEST_F(FrameCommandTest, ALeftClickOnACollapsedComboBarsStripOpensIt) {
  Bars.comboBarOneVisible = true;
  frame->toggles[4]->Click();  // combo bar one collapses
  ASSERT_FALSE(Bars.comboBarOneVisible);
  zt::forms::user::HoldMouse(frame->pctTB2, 3000, 60);
  zt::forms::user::ReleaseMouse(frame->pctTB2, 3000, 60);
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(frame->pctTB2.Height(), 450);
}

TEST_F(FrameCommandTest, HoldersOpenTheirCollapsedBarOrThePopup) {
  zt::forms::PopupScript popups;
  // Two empty handlers, one for each popup expected below; they choose nothing from the menu.
  popups.OnPopUp([](zt::forms::Menu&) {});
  popups.OnPopUp([](zt::forms::Menu&) {});
  Bars.buttonBarOneVisible = false;
  frame->pctTB0Small.MouseUp(1);
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  frame->pctTB0Small.MouseUp(1);  // a shown bar stays
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  Bars.comboBarTwoVisible = false;
  // The right button leaves a collapsed bar collapsed; only the left click that follows brings it
  // back.
  frame->fraHideTB3.MouseUp(2);
  EXPECT_FALSE(Bars.comboBarTwoVisible);
  frame->fraHideTB3.MouseUp(1);
  EXPECT_TRUE(Bars.comboBarTwoVisible);
  frame->pctTB1Large.MouseUp(2);
  frame->pctTB3.MouseUp(2);
  frame->pctTB2.MouseUp(1);  // the left button opens nothing
  // Three right clicks were sent, to fraHideTB3, pctTB1Large and pctTB3, and two popups are
  // expected. The check is on the total, not on which holder opened them.
  EXPECT_EQ(popups.Shown().size(), 2u);
}

}  // namespace
}  // namespace mainframe

namespace mainframe {
namespace {

class ToolbarCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.toolbars = &toolbars;
    ShowFrame();
    // One object fills both port parameters, as it implements the interfaces for each.
    Toolbars::AddToolbarCommands(frame->Dispatcher().Registry(), toolbars, toolbarPorts, toolbarPorts);
    ran.clear();
  }
  void TearDown() override {
    // toolbars belongs to this derived fixture and is destroyed before the base's members, so the
    // pointer is cleared before the base tears down.
    fakes.neighbours.toolbars = nullptr;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id, const std::string& caption = "") {
    frame->Dispatcher().HandleMenuItem(id, caption, 0, false);
  }
  testing::FakeToolbars toolbars{fakes.log};
  Toolbars::testing::NullToolbarCommandPorts toolbarPorts;
};

TEST_F(ToolbarCommandTest, TheToolbarCommandsReachTheToolbars) {
  struct Case {
    const char* id;
    const char* caption;
    std::vector<std::string> ran;
  } cases[] = {
      {"mnuCustomizeToolbars", "", {"CustomizeToolbars"}},
      {"mnuToolbarPopupCustomize", "", {"CustomizeToolbars"}},
      {"mnuCustomizeRMB", "", {"CustomizeRightMouseButton"}},
      // The set's name is the caption after its number, blanks and all.
      {"mnuButtonSet2", "&2 Gamma Set", {"ApplyToolbarSet Gamma Set"}},
      {"mnuToolbarPopupApplySet0", "&0 Classic", {"ApplyToolbarSet Classic"}},
      {"mnuButtonSetEmpty", "<empty>", {}},
      {"mnuQuickPick3", "&3 notes.txt", {"OpenQuickPick 3"}},
      {"mnuQuickPicksEmpty", "<empty>", {}},
      {"mnuToolbarPopupTB1LargeNC", "", {"SetTBDirty 1", "ApplyToolbarLayout save"}},
      {"mnuToolbarPopupTB1None", "", {"ApplyToolbarLayout save"}},
  };
  for (const Case& c : cases) {
    ran.clear();
    Run(c.id, c.caption);
    // An empty list means the command must leave no entry, as for the "<empty>" placeholders.
    // Order counts too: mnuToolbarPopupTB1LargeNC has to mark bar 1 dirty before the layout is
    // saved, while mnuToolbarPopupTB1None only saves.
    EXPECT_EQ(ran, c.ran) << c.id;
  }
  ran.clear();
  // Toolbar buttons enter the dispatcher by their own method, not by the menu path that Run takes.
  frame->Dispatcher().HandleToolbarButton("tlbBackColor");
  EXPECT_EQ(ran, (std::vector<std::string>{"CycleBackColor"}));
  EXPECT_TRUE(notices.texts.empty());
}

}  // namespace
}  // namespace mainframe
