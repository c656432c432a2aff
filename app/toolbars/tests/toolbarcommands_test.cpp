// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbarcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/framestate.h"
#include "app/frameface/tests/commandtest.h"
#include "app/frameface/messagebox.h"
#include "app/toolbars/tests/nulltoolbarports.h"

namespace Toolbars {
namespace {

// The toolbar commands are put in a command registry by AddToolbarCommands and run against
// recorders instead of real bars. A test finds a command by its procedure, or runs it by its id,
// and then compares the log and the spoken texts with what it expects. Recorders that share one
// log also show the order of calls made to different objects. The pop-up's commands change the
// global mainframe::Bars, so their fixture resets it before and after each test.
class RecordingToolbars final : public testing::NullToolbarsFace {
 public:
  explicit RecordingToolbars(std::vector<std::string>& log) : log_(log) {}
  void CustomizeToolbars() override { log_.push_back("frmToolbars"); }
  void CustomizeRightMouseButton() override { log_.push_back("frmRMBCustomize"); }
  void ApplyToolbarSet(const std::string& name) override { log_.push_back("set " + name); }
  void OpenQuickPick(int n) override { log_.push_back("recent file " + std::to_string(n)); }
  void CycleBackColor() override { log_.push_back("next back colour"); }
  std::string ToolbarName(int bar) override { return "Bar " + std::to_string(bar); }
  void SetTBDirty(int bar) override { log_.push_back("rebuild " + std::to_string(bar)); }
  // The two wordings let a test tell a layout that was stored from one that was merely applied.
  void ApplyToolbarLayout(bool save) override { log_.push_back(save ? "layout stored" : "layout"); }
  void ToggleMainMenu() override {
    log_.push_back("main menu");
    // The state has to flip here as well as being logged, because the command speaks of the state
    // it finds after the call. Without the flip, two runs in a row would say the same thing.
    mainframe::Bars.mainMenuVisible = !mainframe::Bars.mainMenuVisible;
  }

 private:
  std::vector<std::string>& log_;
};

// Each procedure reaches the toolbars with what the call carries: the
// set's name as its text, the recent file's number.
TEST(ToolbarCommands, EachProcedureReachesTheToolbarsWithItsCall) {
  // A global switch: the cases below expect spoken texts, and the test turns it off again at its
  // end.
  app::SpeakButtonsOn = true;
  std::vector<std::string> log;
  RecordingToolbars toolbars{log};
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  testing::NullToolbarCommandPorts ports;
  // The same object is passed twice, once as the command frame and once as the prediction switch.
  AddToolbarCommands(commands, toolbars, ports, ports);
  // The set's name is taken from the call's last field and not from its caption: the caption is
  // "&2 Gamma Set", while the log gets "set Gamma Set". An empty list of spoken texts means that
  // the command must run silently.
  const struct Case {
    app::Procedure procedure;
    app::CommandCall call;
    const char* ran;
    std::vector<std::string> said;
  } cases[] = {
      {app::CommandId::mnuCustomizeToolbars, {}, "frmToolbars", {"Showing customize toolbars dialog"}},
      {app::CommandId::mnuCustomizeRMB,
       {},
       "frmRMBCustomize",
       {"Showing customize right mouse button dialog"}},
      {app::RunTimeCommand::kApplyToolbarSet,
       {"mnuButtonSet2", "&2 Gamma Set", 0, 2, "Gamma Set"},
       "set Gamma Set",
       {"Loading toolbar set Gamma Set"}},
      {app::RunTimeCommand::kQuickPick, {"mnuQuickPick3", "&3 notes.txt", 0, 3, ""}, "recent file 3", {}},
      {app::RunTimeCommand::kBackColor, {"tlbBackColor", "", 0, 0, ""}, "next back colour", {}},
  };
  for (const Case& c : cases) {
    // Log and speech are emptied for each case, since both are compared whole.
    log.clear();
    speech.said.clear();
    const app::CommandTarget* run = commands.Find(c.procedure);
    // The target is called through this pointer on the next line, so a procedure that was not
    // registered has to end the test here.
    ASSERT_NE(run, nullptr) << c.procedure.Name();
    (*run)(c.call);
    EXPECT_EQ(log, std::vector<std::string>{c.ran}) << c.procedure.Name();
    EXPECT_EQ(speech.said, c.said) << c.procedure.Name();
  }
  // And the toolbar pop-up's eleven layout entries.
  EXPECT_EQ(commands.Filled().size(), std::size(cases) + 11);
  app::SpeakButtonsOn = false;
}

// Word prediction, logged with the frame's settling.
class RecordingCommandPorts final : public testing::NullToolbarCommandPorts {
 public:
  explicit RecordingCommandPorts(std::vector<std::string>& log) : log_(log) {}
  void PrepareForCommand() override { log_.push_back("prepare"); }
  bool WordPredictionOn() override { return predicting; }
  // The state changes before the entry is written, so the log names the state reached and not the
  // one left.
  void ToggleWordPrediction() override {
    predicting = !predicting;
    log_.push_back(predicting ? "prediction on" : "prediction off");
  }
  // Starts as on, so the first run takes the path with two toggles. The test sets it directly for
  // the second run, which leaves no entry in the log.
  bool predicting = true;

 private:
  std::vector<std::string>& log_;
};

// A set is applied with the frame settled and word prediction off while
// the bars are rebuilt, and the toolbars are customised with the
// prediction window closed over the dialog; prediction that was on is on
// again afterwards.
TEST(ToolbarCommands, SetsAndCustomisingRunWithWordPredictionOffAndOnAgain) {
  std::vector<std::string> log;
  RecordingToolbars toolbars{log};
  RecordingCommandPorts ports{log};
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  AddToolbarCommands(commands, toolbars, ports, ports);
  const struct Case {
    app::Procedure procedure;
    app::CommandCall call;
    std::vector<std::string> predicting, notPredicting;
  } cases[] = {
      {app::RunTimeCommand::kApplyToolbarSet,
       {"mnuButtonSet2", "&2 Gamma Set", 0, 2, "Gamma Set"},
       {"prepare", "prediction off", "set Gamma Set", "prediction on"},
       {"prepare", "set Gamma Set"}},
      {app::CommandId::mnuCustomizeToolbars,
       {},
       {"prediction off", "frmToolbars", "prediction on"},
       {"frmToolbars"}},
  };
  for (const Case& c : cases) {
    const app::CommandTarget* run = commands.Find(c.procedure);
    ASSERT_NE(run, nullptr) << c.procedure.Name();
    log.clear();
    ports.predicting = true;
    (*run)(c.call);
    EXPECT_EQ(log, c.predicting) << c.procedure.Name();
    log.clear();
    ports.predicting = false;
    (*run)(c.call);
    EXPECT_EQ(log, c.notPredicting) << c.procedure.Name();
  }
}

// Adds the toolbar commands to the registry that comes from CommandTest. The log comes from that
// base class too, so it already exists when the recorder below binds to it.
class ToolbarPopupTest : public app::testing::CommandTest {
 protected:
  // The members are built before this body runs, so toolbars and ports can be handed over here.
  // The reset gives each test the same starting bars.
  ToolbarPopupTest() {
    mainframe::ResetFrameState();
    AddToolbarCommands(commands, toolbars, ports, ports);
  }
  ~ToolbarPopupTest() override { mainframe::ResetFrameState(); }
  RecordingToolbars toolbars{log};
  testing::NullToolbarCommandPorts ports;
};

// The pop-up's entries change the bars' shown state and size, say so by
// the bar's name, rebuild a bar whose captions change and store the
// layout.
TEST_F(ToolbarPopupTest, TheEntriesShowHideAndSizeTheBars) {
  using Cmd = app::CommandId;
  mainframe::BarState& b = mainframe::Bars;
  // The cases run in order on one shared state, so moving one can break another. Hiding bar 1
  // expects size 1 because the case before it made the bar small. The entry for bar 2 appears
  // twice, since it toggles: the first run shows the bar and the second hides it.
  const struct Case {
    Cmd id;
    // A button bar that is shown is rebuilt before the layout is stored. Hiding a bar, or toggling
    // a combo bar, stores the layout alone.
    std::vector<std::string> ran;
    const char* said;
    // Points into mainframe::Bars, so reading it after the run gives the value the command left
    // there.
    const bool* shown;
    bool shownAfter;
    const int16_t* size;  // null: a combo bar
    // In these cases 1 goes with the small entries, 2 with those ending in LargeNC and 0 with the
    // plain large ones.
    int16_t sizeAfter;
  } cases[] = {
      {Cmd::mnuToolbarPopupTB0None, {"layout stored"}, "Hiding Bar 0", &b.buttonBarOneVisible,
       false, &b.buttonBarOneButtonSize, 0},
      {Cmd::mnuToolbarPopupTB0Small, {"rebuild 0", "layout stored"}, "Showing small Bar 0",
       &b.buttonBarOneVisible, true, &b.buttonBarOneButtonSize, 1},
      {Cmd::mnuToolbarPopupTB0LargeNC, {"rebuild 0", "layout stored"}, "Showing large Bar 0",
       &b.buttonBarOneVisible, true, &b.buttonBarOneButtonSize, 2},
      {Cmd::mnuToolbarPopupTB0Large, {"rebuild 0", "layout stored"}, "Showing large Bar 0",
       &b.buttonBarOneVisible, true, &b.buttonBarOneButtonSize, 0},
      {Cmd::mnuToolbarPopupTB1Small, {"rebuild 1", "layout stored"}, "Showing small Bar 1",
       &b.buttonBarTwoVisible, true, &b.buttonBarTwoButtonSize, 1},
      // Hidden, a bar keeps its size.
      {Cmd::mnuToolbarPopupTB1None, {"layout stored"}, "Hiding Bar 1", &b.buttonBarTwoVisible,
       false, &b.buttonBarTwoButtonSize, 1},
      {Cmd::mnuToolbarPopupTB1LargeNC, {"rebuild 1", "layout stored"}, "Showing large Bar 1",
       &b.buttonBarTwoVisible, true, &b.buttonBarTwoButtonSize, 2},
      {Cmd::mnuToolbarPopupTB1Large, {"rebuild 1", "layout stored"}, "Showing large Bar 1",
       &b.buttonBarTwoVisible, true, &b.buttonBarTwoButtonSize, 0},
      {Cmd::mnuToolbarPopupTB2, {"layout stored"}, "Showing Bar 2", &b.comboBarOneVisible, true,
       nullptr, 0},
      {Cmd::mnuToolbarPopupTB2, {"layout stored"}, "Hiding Bar 2", &b.comboBarOneVisible, false,
       nullptr, 0},
      {Cmd::mnuToolbarPopupTB3, {"layout stored"}, "Showing Bar 3", &b.comboBarTwoVisible, true,
       nullptr, 0},
  };
  // Both combo bars start hidden, so the first run of each one's entry must say that it is
  // showing.
  b.comboBarOneVisible = b.comboBarTwoVisible = false;
  for (const Case& c : cases) {
    Clear();
    Run(c.id);
    const std::string_view name = app::CommandName(c.id);
    EXPECT_EQ(log, c.ran) << name;
    EXPECT_EQ(speech.said, std::vector<std::string>{c.said}) << name;
    EXPECT_EQ(*c.shown, c.shownAfter) << name;
    if (c.size) EXPECT_EQ(*c.size, c.sizeAfter) << name;
  }
  // The main menu says what it became.
  Clear();
  Run(Cmd::mnuMainMenu);
  // The second run brings the menu back, so both spoken texts are covered.
  Run(Cmd::mnuMainMenu);
  EXPECT_EQ(log, (std::vector<std::string>{"main menu", "main menu"}));
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Hiding Main Menu", "Showing Main Menu"}));
}

}  // namespace
}  // namespace Toolbars
