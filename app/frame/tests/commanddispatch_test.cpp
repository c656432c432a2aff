// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commanddispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/frame/commandbarevents.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

using testing::FakeDispatchFrame;
using testing::FakeFramePorts;
using testing::RecordingTargets;

// Tests how a command id, tool click, toolbar key or browser command becomes a procedure call, and
// what happens around that call. DispatchTest puts recorders behind the dispatcher, sets the state
// of the fake documents and of reading, sends a command and compares the procedures run, the log
// of side effects and the notices. The table tests need no dispatcher: they check how ids are
// bound and that rows and catalogue agree. The catalogue is read once and shared, while each test
// builds its own bar from it.
const zt::commandbar::Catalogue& Shipped() {
  static const zt::commandbar::Catalogue layout = zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  return layout;
}

// The fixture wires a dispatcher, a bar and the recorders together and catches reported errors in
// a list, so a test can also prove that nothing was reported.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() : bar(Shipped()) {
    // Set before a test adds tools, because a run-time entry is bound at the moment it is added.
    bar.SetBinder(&binder);  // as the frame's command bar does
    fakes.commandBar.bar = &bar;
    // The reporter is program-wide and captures this fixture, so the destructor must take it away
    // before the list it writes to is gone.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  ~DispatchTest() override {
    zt::SetReporter(nullptr);
    fakes.commandBar.bar = nullptr;
    // Both flags are program-wide and would make the next test's commands run nothing if they were
    // left on.
    app::CommandEchoSuppressed = false;
    app::StartupInProgress = false;
  }

  FakeFramePorts fakes;
  testing::FakeDocuments& docs = fakes.documents;
  std::vector<std::string>& log = fakes.log;
  FakeDispatchFrame frameHooks{fakes.log};
  CommandDispatcher d{fakes.neighbours, frameHooks};
  // Declared before the bar, so it is destroyed after the bar that was given its address.
  CommandBinder binder;
  zt::commandbar::Tavrix bar;
  // Fills the dispatcher's procedures with recorders. An entry reads procedure, id, argument and,
  // for some families, a text.
  RecordingTargets targets{d};
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

// One line per case: what the command runs, whether the focus moves,
// whether reading stops, what the user is told.
TEST_F(DispatchTest, FamiliesFixedIdsAndTheReadingSafeSet) {
  // Each case gives a command, the state it meets and the full outcome. For "mnuOpen" with
  // document 3 active that is the focus moving to 3, the prepare step and the stop of reading. The
  // same command loses "focus 3" when setFocus is false or a note is selected.
  const struct Case {
    const char* id;
    const char* caption;
    // Only the Window family's cases use it, as the id of the window to go to: 3 logs "focus 3",
    // while 0 moves no focus but still stops reading.
    int16_t tag;
    bool setFocus;
    // the state around it
    bool editingText, zoneOnActive, hfOnActive, noteSelected;
    // what happens
    const char* ran;  // "" when nothing runs
    // The order counts: focus first, then prepare, then the stop of reading. A reading-safe
    // command such as mnuSilentReading has no stop, and a refused change of window logs nothing at
    // all.
    std::vector<std::string> log;
    const char* told;
  } cases[] = {
      {"mnuOpen",
       "&Open...",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuOpen mnuOpen 0",
       {"focus 3", "prepare", "stop reading"},
       ""},
      {"MNUOPEN",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuOpen MNUOPEN 0",
       {"focus 3", "prepare", "stop reading"},
       ""},
      {"mnuOpen",
       "",
       0,
       false,
       false,
       false,
       false,
       false,
       "mnuOpen mnuOpen 0",
       {"prepare", "stop reading"},
       ""},
      {"mnuOpen",
       "",
       0,
       true,
       false,
       false,
       false,
       true,
       "mnuOpen mnuOpen 0",
       {"prepare", "stop reading"},
       ""},
      {"mnuZoomIn",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuZoomIn mnuZoomIn 0",
       {"focus 3", "stop reading"},
       ""},
      {"mnuReadStartReading",
       "",
       0,
       true,
       true,
       false,
       false,
       false,
       "mnuReadStartReading mnuReadStartReading 0",
       {"focus 3"},
       ""},
      {"mnuPauseReadingPopup",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuReadStartReading mnuPauseReadingPopup 0",
       {"focus 3"},
       ""},
      {"mnuSilentReading",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuSilentReading mnuSilentReading 0",
       {"focus 3"},
       ""},
      {"mnuReadIncreaseReadingSpeed",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuReadIncreaseReadingSpeed mnuReadIncreaseReadingSpeed 0",
       {"focus 3", "prepare"},
       ""},
      {"mnuReadIncreaseReadingSpeed",
       "",
       0,
       true,
       true,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuScanNewColor",
       "",
       0,
       true,
       true,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuScanCancelScanning",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuScanCancelScanning mnuScanCancelScanning 0",
       {"focus 3", "prepare"},
       ""},
      {"mnuPageThumbnail",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuPageThumbnail mnuPageThumbnail 0",
       {"focus 3", "prepare", "stop reading"},
       ""},
      {"mnuImageFillDarkRedPopup",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuImageFill mnuImageFillDarkRedPopup 4",
       {"focus 3", "stop reading"},
       ""},
      {"mnuMailRecipAttach",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuMailRecipText mnuMailRecipAttach 1",
       {"focus 3", "prepare", "stop reading"},
       ""},
      {"mnuCreateHyperlink",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "mnuCreateHyperlink mnuCreateHyperlink 99999",
       {"focus 3", "stop reading"},
       ""},
      // The families come first and take no focus.
      {"mnuDictChoice3",
       "&4 Oxford",
       0,
       true,
       false,
       false,
       false,
       false,
       "DictChoice mnuDictChoice3 3",
       {"stop reading"},
       ""},
      {"mnuDictChoice", "", 0, true, false, false, false, false, "", {"stop reading"}, ""},
      {"mnuPictDictChoice_2",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "PictDictChoice mnuPictDictChoice_2 0 mnuPictDictChoice_2",
       {"stop reading"},
       ""},
      {"mnuLangChoice1031",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "LangChoice mnuLangChoice1031 1031",
       {"stop reading"},
       ""},
      {"mnuLangChoiceEN", "", 0, true, false, false, false, false, "", {"stop reading"}, ""},
      {"mnuquickpick4",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "QuickPick mnuquickpick4 4",
       {"prepare", "stop reading"},
       ""},
      {"mnuQuickPicksEmpty",
       "<empty>",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"stop reading"},
       ""},
      {"mnuQuickPick",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuButtonSet2",
       "&2 My Reading Set",
       0,
       true,
       false,
       false,
       false,
       false,
       "ApplyToolbarSet mnuButtonSet2 2 My Reading Set",
       {"stop reading"},
       ""},
      {"mnuToolbarPopupApplySet0",
       "Classic",
       0,
       true,
       false,
       false,
       false,
       false,
       "ApplyToolbarSet mnuToolbarPopupApplySet0 0 Classic",
       {"stop reading"},
       ""},
      {"mnuButtonSetEmpty",
       "<empty>",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"stop reading"},
       ""},
      {"mnuToolbarPopupApplySetEmpty",
       "<empty>",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"stop reading"},
       ""},
      {"mnuButtonSet",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuWindow3",
       "&3 Letter",
       3,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuWindow3", "&3 Letter", 0, true, false, false, false, false, "", {"stop reading"}, ""},
      {"mnuWindow3",
       "&3 Letter",
       3,
       true,
       false,
       true,
       false,
       false,
       "",
       {},
       "You must exit the Zone Editor before you can leave this document."},
      {"mnuWindow3",
       "&3 Letter",
       3,
       true,
       false,
       false,
       true,
       false,
       "",
       {},
       "You must exit the Header/Footer Editor before you can leave this document."},
      {"mnuWindow3",
       "&3 Letter",
       3,
       true,
       true,
       false,
       false,
       false,
       "",
       {},
       "You must exit Edit Underlying Text before you can leave this document.\r\n(You can use "
       "CTRL F10.)"},
      {"mnuWindow", "", 0, true, false, false, false, false, "", {"focus 3", "stop reading"}, ""},
      {"VLSearch_Big Cats",
       "Big Cats",
       0,
       true,
       false,
       false,
       false,
       false,
       "VocabularySearch VLSearch_Big Cats 0 VLSearch_Big Cats",
       {"stop reading"},
       ""},
      {"vlhighlight_Birds",
       "Birds",
       0,
       true,
       false,
       false,
       false,
       false,
       "VocabularyHighlight vlhighlight_Birds 0 vlhighlight_Birds",
       {"stop reading"},
       ""},
      // Ids that run nothing still stop reading.
      {"mnuLessonOpen",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      {"mnuFile", "", 0, true, false, false, false, false, "", {"focus 3", "stop reading"}, ""},
      {"mnuNoSuchCommand",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading"},
       ""},
      // The exit command stops reading itself and returns.
      {"mnuLessonExit",
       "",
       0,
       true,
       false,
       false,
       false,
       false,
       "",
       {"focus 3", "stop reading", "hourglass", "shutdown in 500"},
       ""},
  };
  for (const Case& c : cases) {
    // Started again for each case, because a command that stops reading leaves it stopped for the
    // next.
    fakes.reading.reading = true;
    docs.activeDoc = 3;
    docs.editingText = c.editingText;
    docs.zoneDoc = c.zoneOnActive ? 3 : 0;
    // Document 7 is not the active one, so the other cases also prove that a header/footer editor
    // open elsewhere does not hold the user back. For zones, 0 stands for no document.
    docs.hfDoc = c.hfOnActive ? 3 : 7;
    docs.noteSelected = c.noteSelected;
    log.clear();
    targets.ran.clear();
    notices.texts.clear();
    d.HandleMenuItem(c.id, c.caption, c.tag, c.setFocus);
    // An empty text must become an empty list, not a list with one empty entry.
    const std::vector<std::string> ran =
        *c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{};
    EXPECT_EQ(targets.ran, ran) << c.id;
    EXPECT_EQ(log, c.log) << c.id;
    const std::vector<std::string> told = *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{};
    EXPECT_EQ(notices.texts, told) << c.id;
  }
  // Running nothing, for an unknown id too, is an ordinary outcome and not an error to report.
  EXPECT_TRUE(reports.empty());
}

// Most commands settle the frame before they act (the highlighter pen put
// down, the image selector left); zooming by a step, the page's zoom
// pop-up, start and pause, and the look-ups a lock may forbid do not, and
// those that do it at a step of their own are left to it.
TEST_F(DispatchTest, CommandsSettleTheFrameBeforeTheyAct) {
  // Near relatives differ: mnuGetDefinition prepares but mnuGetDefinitionPopUp does not, so a new
  // row cannot simply copy its neighbour's setting.
  const struct Case {
    const char* id;
    bool prepares;
  } cases[] = {
      {"mnuNextPage", true},        {"mnuViewFitToWidth", true},   {"mnuReadByLine", true},
      {"mnuGetDefinition", true},   {"mnuScanNew", true},          {"mnuNote", true},
      {"mnuOptions", true},         {"mnuSpellCheckPopup", true},  {"mnuEditPronounce", true},
      {"mnuIncreaseWordSpacing", true}, {"mnuDuplex", true},
      {"mnuZoomIn", false},         {"mnuRightButtonZoom200", false},
      {"mnuReadStartReading", false}, {"mnuGetSynonyms", false},
      {"mnuGetDefinitionPopUp", false}, {"mnuViewMagnifySpokenWord", false},
      {"mnuDeleteNote", false},     {"mnuZoneProps", false},
  };
  for (const Case& c : cases) {
    log.clear();
    targets.ran.clear();
    d.HandleMenuItem(c.id, "", 0, false);
    // Without this check a command that ran nothing would pass as one that does not prepare.
    ASSERT_EQ(targets.ran.size(), 1u) << c.id;
    // The entries are counted, so a command that prepares twice fails as well.
    EXPECT_EQ(std::count(log.begin(), log.end(), "prepare"), c.prepares ? 1 : 0) << c.id;
  }
  log.clear();
  d.HandleToolbarButton("tlbGetDefinition");
  // The whole log is compared: the toolbar key prepares once, moves no focus and, as nothing is
  // being read, stops nothing.
  EXPECT_EQ(log, std::vector<std::string>{"prepare"});
}

TEST_F(DispatchTest, VocabularySearchCountsAsAModalDialog) {
  d.HandleMenuItem("VLSearch_Animals", "Animals", 0, true);
  // The recorder notes the modal depth while the search runs: 1 inside the call, and back to 0
  // once it has returned.
  EXPECT_EQ(targets.depthSeen, (std::vector<int>{1}));
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

TEST_F(DispatchTest, EchoGuard) {
  fakes.reading.reading = true;
  // While the flag is set a menu command is swallowed whole. Copy is the one here that also clears
  // it, in any letter case, so exactly one later copy event uses the guard up.
  app::CommandEchoSuppressed = true;
  d.HandleMenuItem("mnuOpen", "", 0, true);  // runs nothing, the flag stays
  EXPECT_TRUE(app::CommandEchoSuppressed);
  d.HandleMenuItem("MNUCOPY", "", 0, true);  // runs nothing, the flag goes
  EXPECT_FALSE(app::CommandEchoSuppressed);
  EXPECT_TRUE(targets.ran.empty());
  EXPECT_TRUE(log.empty());  // no stop-reading step either
  // The same command as before now runs, which shows that only the flag held it back.
  d.HandleMenuItem("mnuOpen", "", 0, true);
  EXPECT_EQ(targets.ran, (std::vector<std::string>{"mnuOpen mnuOpen 0"}));
}

// Commands on the document ready it first (a chosen pen is put down);
// those that work on the selection or on the pens do not.
TEST_F(DispatchTest, CommandsOnTheDocumentReadyItFirst) {
  // The difference can be small: mnuCut prepares and mnuCopy does not.
  const struct Case {
    const char* id;
    bool prepares;
  } cases[] = {
      {"mnuSave", true},          {"mnuCut", true},
      {"mnuCascade", true},       {"mnuAbout", true},
      {"mnuSelectAll", true},     {"mnuForgetPageView", true},
      {"mnuAnnPopupCut", true},   {"mnuAnnPopupSize", true},
      {"mnuRMBEditReplaceWord", true},
      {"mnuCopy", false},         {"mnuImageSelector", false},
      {"mnuHighlightYellow", false}, {"mnuChangeUser", false},
      {"mnuSearch", false},       {"mnuTipOfTheDay", false},
      {"mnuZoomIn", false},
  };
  for (const Case& c : cases) {
    log.clear();
    // Called without focus; only the number of prepare entries matters here, not the other
    // entries.
    d.HandleMenuItem(c.id, "", 0, false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "prepare"), c.prepares ? 1 : 0) << c.id;
  }
}

TEST_F(DispatchTest, ToolbarKeys) {
  fakes.reading.reading = true;
  // Text editing holds back mnuScanNewColor on the menu road, yet the toolbar's scan key below
  // still runs.
  docs.editingText = true;
  for (const char* key : {"tlbPageThumbnail", "TLBSCANNEW", "tlbBackColor", "tlbOpen", "tlbNoSuchKey"}) {
    d.HandleToolbarButton(key);
  }
  // The recorder gets the key as it was pressed, letter case included, but the procedure is the
  // menu's own. The unknown key adds no entry.
  EXPECT_EQ(targets.ran, (std::vector<std::string>{
                             "mnuPageThumbnail tlbPageThumbnail 0", "mnuScanNew TLBSCANNEW 0",
                             "BackColor tlbBackColor 0", "mnuOpen tlbOpen 0"}));
  // The first command that is not reading-safe (the back colour) stops it;
  // the thumbnail pane, the scan, the back colour and Open ready the
  // document first.
  EXPECT_EQ(log, (std::vector<std::string>{"prepare", "prepare", "prepare", "stop reading",
                                           "prepare"}));
  fakes.reading.reading = true;
  d.HandleToolbarButton("tlbNoSuchKey");
  // Five entries before and one more now: an unknown key runs nothing but still stops reading.
  EXPECT_EQ(log.size(), 6u);
  // No echo guard on this road.
  app::CommandEchoSuppressed = true;
  d.HandleToolbarButton("tlbSave");
  EXPECT_EQ(targets.ran.back(), "mnuSave tlbSave 0");
}

TEST_F(DispatchTest, MissingTargetsTellTheUser) {
  // The program log is written below a test folder, and the log is reset after the paths are set
  // so that the file read at the end belongs to this test.
  zt::testing::ScopedRoots roots;
  app::InitDefaultPaths();
  app::ResetProgramLog();
  // A second dispatcher with no recorders filled in, so each command finds no procedure to run.
  CommandDispatcher bare{fakes.neighbours, frameHooks};
  fakes.reading.reading = true;
  docs.activeDoc = 1;
  bare.HandleMenuItem("mnuOpen", "&Open...", 0, true);
  // The notice uses the cleaned caption: the access mark goes, the doubled ampersand becomes one,
  // and the number stays, giving "1 Big & Bold".
  bare.HandleMenuItem("mnuButtonSet1", "&1 Big && Bold", 0, true);
  bare.HandleBrowserCommand("mnuSaveAs", 2);  // no caption: the tool's own
  // The key has a menu command, so the notice can use that command's caption, "Print".
  bare.HandleToolbarButton("tlbPrint");
  bare.HandleToolbarButton("tlbBackColor");   // no menu command: the key
  EXPECT_EQ(notices.texts, (std::vector<std::string>{
                               "Open: not available yet", "1 Big & Bold: not available yet",
                               "Save As: not available yet", "Print: not available yet",
                               "tlbBackColor: not available yet"}));
  // Nothing else happened: no reading stopped.
  EXPECT_EQ(log, (std::vector<std::string>{"focus 1"}));
  const std::string programLog = zt::testing::ReadFile(LexicalModule::GetLogFilePath());
  EXPECT_NE(programLog.find("\"Open: not available yet\""), std::string::npos);
  EXPECT_NE(programLog.find("\"tlbBackColor: not available yet\""), std::string::npos);
}

TEST_F(DispatchTest, FailuresAreReportedOrDroppedAsTheFamilySays) {
  // Stands in for a procedure that fails, so that each family's handling of an error can be
  // compared.
  const auto fail = [](const CommandCall&) { throw zt::Error(5, "boom"); };
  for (app::Procedure target : std::initializer_list<app::Procedure>{
           app::RunTimeCommand::kDictChoice, app::RunTimeCommand::kPictDictChoice, Cmd::mnuZoomIn,
           app::RunTimeCommand::kQuickPick}) {
    // The recorder already holds this procedure's place, so it is removed before the failing one
    // is filled in.
    d.Registry().Remove(target);
    d.Fill(target, fail);
  }
  fakes.reading.reading = true;
  d.HandleMenuItem("mnuDictChoice1", "", 0, true);
  fakes.reading.reading = true;
  d.HandleMenuItem("mnuQuickPick1", "", 0, true);
  fakes.reading.reading = true;
  d.HandleMenuItem("mnuPictDictChoice_1", "", 0, true);
  fakes.reading.reading = true;
  d.HandleMenuItem("mnuZoomIn", "", 0, true);
  // Failures of a dictionary choice and of a quick pick are dropped without a word. Those of a
  // picture dictionary choice and of an ordinary command are reported with the id that was sent.
  EXPECT_EQ(reports, (std::vector<std::string>{"HandleMenuItem: mnuPictDictChoice_1", "HandleMenuItem: mnuZoomIn"}));
  // Every one still stopped reading.
  EXPECT_EQ(std::count(log.begin(), log.end(), "stop reading"), 4);
  // A failure must leave no pending error that later code could take for its own.
  EXPECT_EQ(zt::PendingError().number, 0);
}

TEST_F(DispatchTest, ToolClicksAndTheBrowserRoad) {
  auto window = bar.Tools("mnuWindow2");
  window->SetName("&2 Story");
  window->SetTag(5);
  // During startup a click does nothing at all, not even the focus change that the same click
  // makes afterwards.
  app::StartupInProgress = true;
  d.HandleToolClick(*window);
  EXPECT_TRUE(log.empty());
  app::StartupInProgress = false;
  d.HandleToolClick(*window);
  // The focus goes to the tag, 5, and not to the 2 in the tool's id.
  EXPECT_EQ(log, (std::vector<std::string>{"focus 5"}));

  docs.activeDoc = 1;
  log.clear();
  d.HandleBrowserCommand("mnuZoomIn", 1);
  EXPECT_EQ(targets.ran, (std::vector<std::string>{"mnuZoomIn mnuZoomIn 0"}));
  EXPECT_TRUE(log.empty());  // the focus stays where it is
}

// A run-time entry is bound as it is added to the bar, a typed id as the
// program names it; both run as their text would.
TEST_F(DispatchTest, AddedToolsAndTypedIdsRunTheirBoundCommand) {
  docs.activeDoc = 3;
  // The 4 comes from the id, not from the caption, which is set only after the tool has been added
  // and bound.
  auto pick = bar.Tools().Add("mnuQuickPick4");
  pick->SetName("&4 letter.znd");
  auto set = bar.Tools().Add("mnuToolbarPopupApplySet2");
  // The set's name is taken from the caption: "&2 " is cut from the front and the doubled
  // ampersand becomes one, so "Big & Bold" follows the number 2.
  set->SetName("&2 Big && Bold");
  d.HandleToolClick(*pick);
  d.HandleToolClick(*set);
  d.HandleCommand(Cmd::mnuZoomIn, 0, true);
  EXPECT_EQ(targets.ran, (std::vector<std::string>{"QuickPick mnuQuickPick4 4",
                                                   "ApplyToolbarSet mnuToolbarPopupApplySet2 2 Big & Bold",
                                                   "mnuZoomIn mnuZoomIn 0"}));
  // One entry comes from the quick pick, which prepares, and one from the zoom, which takes the
  // focus; the toolbar set adds none.
  EXPECT_EQ(log, (std::vector<std::string>{"prepare", "focus 3"}));
  // The placeholder of an empty set list applies nothing and takes no
  // focus; reading stops.
  targets.ran.clear();
  log.clear();
  // Reading is started before each of the two calls, so each must log a stop of its own.
  fakes.reading.reading = true;
  d.HandleCommand(Cmd::mnuButtonSetEmpty, 0, true);
  fakes.reading.reading = true;
  d.HandleToolClick(*bar.Tools("mnuButtonSetEmpty"));
  EXPECT_TRUE(targets.ran.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"stop reading", "stop reading"}));
}

// The pop-up, exit and right-button entries run the menu's procedures; a
// fill's row brings its colour.
TEST_F(DispatchTest, SecondEntriesRunTheMenusProcedures) {
  docs.activeDoc = 3;
  // Each pair holds the id sent and the recorder's entry. mnuAnnPopupMove and mnuAnnPopupSize
  // share one procedure and differ only in the argument, 1 and 0; the white fill brings 15.
  const std::pair<const char*, const char*> cases[] = {
      {"mnuZoneEditorPopup", "mnuZoneEditor mnuZoneEditorPopup 0"},
      {"mnuZoneEditorExit", "mnuZoneEditor mnuZoneEditorExit 0"},
      {"mnuHFEditorExit", "mnuHFEditor mnuHFEditorExit 0"},
      {"mnuImageFillPickPopup", "mnuImageFillPick mnuImageFillPickPopup 0"},
      {"mnuImageFillWhite", "mnuImageFill mnuImageFillWhite 15"},
      {"mnuEditUnderlyingTextPopup", "mnuEditUnderlyingText mnuEditUnderlyingTextPopup 0"},
      {"mnuRMBEditReplaceWord", "mnuEditReplaceWord mnuRMBEditReplaceWord 0"},
      {"mnuRMBSound", "mnuAddSound mnuRMBSound 0"},
      {"mnuGetSynonymsPopup", "mnuGetSynonyms mnuGetSynonymsPopup 0"},
      {"mnuGetSyllablesPopup", "mnuGetSyllables mnuGetSyllablesPopup 0"},
      {"mnuRMBStickyText", "mnuTransNote mnuRMBStickyText 0"},
      {"mnuAnnPopupMove", "mnuAnnPopupMove mnuAnnPopupMove 1"},
      {"mnuAnnPopupSize", "mnuAnnPopupMove mnuAnnPopupSize 0"},
      {"mnuScanNewColor", "mnuScanNew mnuScanNewColor 0"},
      {"mnuMailRecipAttach", "mnuMailRecipText mnuMailRecipAttach 1"},
  };
  for (const auto& [id, ran] : cases) {
    // Cleared for each pair, so the comparison also proves that exactly one procedure ran.
    targets.ran.clear();
    d.HandleMenuItem(id, "", 0, false);
    EXPECT_EQ(targets.ran, std::vector<std::string>{ran}) << id;
  }
}

// What an id comes to, read once: the families first, in their order,
// then the catalogue; a typed id and the tool's two numbers say the same.
TEST(DispatchTableTest, IdsComeToTheirBinding) {
  // For numbered families the digits after the prefix become the number: mnuLangChoice1033 gives
  // 1033. No digits, or other characters there, give kNoNumber, and so does the ten-digit
  // 1234567890 although it would fit an int32_t. Families known by their whole id, such as
  // mnuPictDictChoice_3, keep 0.
  const struct Case {
    const char* id;
    const char* procedure;  // "" for none
    int32_t number;
  } cases[] = {
      {"mnuDictChoice4", "DictChoice", 4},
      {"MNUDICTCHOICEx", "DictChoice", kNoNumber},
      {"mnuLangChoice1033", "LangChoice", 1033},
      {"mnuQuickPick12", "QuickPick", 12},
      {"mnuQuickPicksEmpty", "QuickPick", kNoNumber},
      {"mnuButtonSet2", "ApplyToolbarSet", 2},
      {"mnuToolbarPopupApplySet10", "ApplyToolbarSet", 10},
      {"mnuButtonSetEmpty", "ApplyToolbarSet", kNoNumber},
      {"mnuButtonSet1234567890", "ApplyToolbarSet", kNoNumber},
      {"mnuPictDictChoice_3", "PictDictChoice", 0},
      {"mnuWindow3", "mnuWindow3", 0},
      {"vlsearch_Animals", "VocabularySearch", 0},
      {"VLHighlight_Birds", "VocabularyHighlight", 0},
      {"MNUZOOMIN", "mnuZoomIn", 0},
      {"mnuNoSuchCommand", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const CommandBinding b = BindCommand(c.id);
    EXPECT_EQ(b.procedure ? b.procedure->Name() : "", c.procedure) << c.id;
    // The number means something only when a procedure was found.
    if (b.procedure) EXPECT_EQ(b.number, c.number) << c.id;
    // The binding is turned into a procedure index and a number and back again. An id without a
    // procedure must also come back without one.
    const CommandBinding back = BindingOf(ProcedureIndex(b), b.number);
    EXPECT_EQ(back.procedure, b.procedure) << c.id;
  }
  // The family can be found again from the procedure alone, so a bound tool does not need its id
  // read a second time.
  EXPECT_EQ(FindRow(*BindCommand("mnuWindow3").procedure)->family, Family::kWindow);
  EXPECT_EQ(FindRow(*BindCommand("mnuButtonSet2").procedure)->family, Family::kToolbarSet);
  // Compares addresses: both look-ups must return the very same row, not an equal copy.
  EXPECT_EQ(FindRow(Cmd::mnuZoomIn), FindMenuRow(Cmd::mnuZoomIn));
  // One below and one past the valid range both give an empty binding instead of reading outside
  // the table.
  EXPECT_FALSE(BindingOf(-1, 0).procedure);
  EXPECT_FALSE(BindingOf(static_cast<int32_t>(app::kProcedureCount), 0).procedure);
  // Goes through all typed ids, so one whose name is bound differently from its value fails here
  // by name.
  for (std::size_t i = 0; i < app::kCommandCount; ++i) {
    const auto id = static_cast<Cmd>(i);
    const CommandBinding typed = BindCommand(id);
    const CommandBinding read = BindCommand(app::CommandName(id));
    EXPECT_EQ(typed.procedure, read.procedure) << app::CommandName(id);
    EXPECT_EQ(typed.number, read.number) << app::CommandName(id);
  }
}

// Every id of the catalogue has a row, a family, or is one of the ids
// that run nothing; every row names a stored command.
TEST(DispatchTableTest, CoversTheCatalogue) {
  // Commands that are meant to run nothing. A catalogue command with neither a row nor the Window
  // prefix must be listed here, or the test fails.
  const std::set<std::string> withoutEffect = {
      "mnuUseADFSingle", "mnuUseADFDouble", "mnuLessonOpen", "mnuLessonClose", "mnuLessonSubmit",
      "mnuLessonPrint", "mnuLessonAdd", "mnuLessonGet", "mnuLessonDelete", "mnuLessonAssign",
      "mnuLessonReview", "mnuLessonOptions", "mnuLessonReviewStudent", "mnuLessonActivate",
      "mnuLessonDeactivate", "mnuEditFullPage", "mnuAnnPopupProps", "mnuQuickPicksEmpty",
      "mnuButtonSetEmpty", "mnuToolbarPopupApplySetEmpty"};
  zt::commandbar::Tavrix bar(Shipped());
  std::set<std::string> ids;
  // Tools are counted from 1, so the last index is Count() itself.
  for (int32_t i = 1; i <= bar.Tools().Count(); ++i) {
    auto t = bar.Tools(i);
    ids.insert(t->ID());
    if (t->Type() == zt::commandbar::kTypeSubMenu || t->Type() == zt::commandbar::kTypeSeparator) {
      // Sub-menus and separators cannot be chosen as commands, so a row for one would be a mistake
      // in the table.
      EXPECT_EQ(FindMenuRow(t->ID()), nullptr) << t->ID();
      continue;
    }
    const bool family = t->ID().rfind("mnuWindow", 0) == 0;
    EXPECT_TRUE(FindMenuRow(t->ID()) || family || withoutEffect.count(t->ID())) << t->ID();
  }
  std::set<std::string> keys;
  for (const CommandRow& row : MenuRows()) {
    // The set compares exactly, so a row's key must match the catalogue in letter case as well.
    EXPECT_TRUE(ids.count(row.key)) << row.key;
    // Ids are looked up without regard to letter case, so two keys that differ only in case would
    // claim the same command; folding before the insert catches that.
    EXPECT_TRUE(keys.insert(zt::text::Fold(row.key)).second) << row.key;
  }
  // Pins the size of the toolbar table, so adding or removing a row means changing this number
  // too.
  EXPECT_EQ(ToolbarRows().size(), 53u);
  for (const CommandRow& row : ToolbarRows()) {
    // Some keys have no menu command, tlbBackColor for one, and there is nothing to compare them
    // with.
    if (!row.menuId.empty()) {
      EXPECT_TRUE(ids.count(row.menuId)) << row.key;
      const CommandRow* menu = FindMenuRow(row.menuId);
      ASSERT_NE(menu, nullptr) << row.key;
      EXPECT_EQ(menu->target, row.target) << row.key;  // the same procedure on both roads
    }
  }
}

}  // namespace
}  // namespace mainframe
