// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "app/modes/tests/modesfixture.h"
#include "platform/testing/treepaths.h"

namespace {

using zt::commandbar::Tavrix;

// Drives Modes directly and checks what reaches the command bar and the frame toolbars: a test
// calls an enable, show or check method, reads the tool back from bar or the button from toolbars,
// and looks in reports for failures. StateModuleTest covers the plain writes with nothing open,
// and ModesTest the cases that depend on locks, facts and modes. Enabling can be turned away by a
// feature lock, a page without text, the scanner's own dialog or suspended updates.
// CommandEchoSuppressed, raised while a check state is written, is a global that both fixtures
// lower when they are destroyed.
class StateModuleTest : public ::testing::Test {
 protected:
  StateModuleTest() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  ~StateModuleTest() override {
    zt::SetReporter(nullptr);
    app::CommandEchoSuppressed = false;
  }
  Tavrix bar;
  std::vector<std::string> reports;
  // A program with nothing open around the command bar.
  modes_test::NullStateFacts facts;
  modes_test::NullStateActions actions;
  modes_test::NullModeProgramPorts host;
  modes_test::GivenCommandBar commandBar{&bar};
  // The designated initialisers name the command bar but not the toolbars, controls or app bar,
  // which keep their defaults, so these tests see the effect on the command bar alone.
  app::Modes modes{{.facts = facts, .actions = actions, .host = host, .commandBar = &commandBar}};
};

using Cmd = app::CommandId;

// A command by its typed id; a tool added while the program runs by the
// bar's id, found without regard to case.
TEST_F(StateModuleTest, WritesTheToolOfTheCommandOrTheAddedId) {
  modes.EnableTool(Cmd::mnuSave, false);
  modes.ShowTool(Cmd::mnuSaveAs, false);
  modes.CheckTool(Cmd::mnuBatchMode, true);  // a plain command can be checked
  EXPECT_FALSE(bar.Tools("mnuSave")->Enabled());
  EXPECT_FALSE(bar.Tools("mnuSaveAs")->Visible());
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 1);
  modes.CheckTool(Cmd::mnuBatchMode, false);
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 0);
  // Added at run time, so it is reached by its text and not by a CommandId; the calls below spell
  // the id in three ways and must hit the same tool.
  bar.Tools().Add("mnuLangChoice1033");
  modes.EnableAddedTool("MNULANGCHOICE1033", false);
  modes.ShowAddedTool("mnulangchoice1033", false);
  modes.CheckAddedTool("mnuLangChoice1033", true);
  EXPECT_FALSE(bar.Tools("mnuLangChoice1033")->Enabled());
  EXPECT_FALSE(bar.Tools("mnuLangChoice1033")->Visible());
  EXPECT_EQ(bar.Tools("mnuLangChoice1033")->State(), 1);
  EXPECT_TRUE(reports.empty());
}

// A command reaches the tool its bar holds now: the one added again after
// its removal, another bar's once that bar is the active one (one made
// where a bar gone was too), and none while its bar holds none.
TEST_F(StateModuleTest, ACommandFollowsItsToolAcrossRemovalAndAnotherBar) {
  modes.EnableTool(Cmd::mnuSave, false);
  EXPECT_FALSE(bar.Tools("mnuSave")->Enabled());
  const auto removed = bar.Tools("mnuSave");
  bar.Tools().Remove("mnuSave");
  modes.EnableTool(Cmd::mnuSave, true);  // none now: only reported
  EXPECT_FALSE(removed->Enabled());
  bar.Tools().Add("mnuSave")->SetEnabled(false);
  modes.EnableTool(Cmd::mnuSave, true);
  EXPECT_TRUE(bar.Tools("mnuSave")->Enabled());
  EXPECT_FALSE(removed->Enabled());
  // Another bar, then a bar made in the same place once that one is gone.
  const auto catalogue = zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  std::optional<Tavrix> other;
  for (int made = 0; made < 2; ++made) {
    other.emplace(catalogue);
    commandBar.bar = &*other;
    modes.EnableTool(Cmd::mnuSave, false);
    EXPECT_FALSE(other->Tools("mnuSave")->Enabled()) << made;
    EXPECT_TRUE(bar.Tools("mnuSave")->Enabled()) << made;
    other.reset();
  }
  commandBar.bar = &bar;
  modes.EnableTool(Cmd::mnuSave, false);
  EXPECT_FALSE(bar.Tools("mnuSave")->Enabled());
  EXPECT_EQ(reports, (std::vector<std::string>{"EnableTool: mnuSave"}));
}

TEST_F(StateModuleTest, UnknownIdsAndNoBarAreReportedOnly) {
  modes.EnableAddedTool("mnuNoSuch", true);
  modes.ShowAddedTool("mnuNoSuch", true);
  app::CommandEchoSuppressed = false;
  modes.CheckAddedTool("mnuNoSuch", true);
  EXPECT_FALSE(app::CommandEchoSuppressed);  // lowered on the failing way out too
  // The bar is asked for at each call, so clearing the pointer here takes effect although modes is
  // already built.
  commandBar.bar = nullptr;
  modes.EnableTool(Cmd::mnuSave, false);
  modes.CheckTool(Cmd::mnuSave, false);
  EXPECT_FALSE(app::CommandEchoSuppressed);
  // Typed and added variants share one prefix: EnableAddedTool on mnuNoSuch gives "EnableTool:
  // mnuNoSuch". Five failing calls leave five entries in call order, and nothing is thrown.
  EXPECT_EQ(reports, (std::vector<std::string>{"EnableTool: mnuNoSuch", "ShowTool: mnuNoSuch",
                                               "CheckTool: mnuNoSuch", "EnableTool: mnuSave",
                                               "CheckTool: mnuSave"}));
}

// The flag is up while the check state is written, and down afterwards.
TEST_F(StateModuleTest, EchoFlagAroundTheCheckWrite) {
  struct Watch : zt::commandbar::TavrixView {
    std::vector<bool> seen;
    // Called by the bar while the tool is being changed, so the flag is sampled during the write
    // and not after it.
    void ToolChanged(zt::commandbar::Tool&, unsigned) override {
      seen.push_back(app::CommandEchoSuppressed);
    }
  } view;
  bar.SetView(&view);
  modes.CheckTool(Cmd::mnuUseColor, true);
  modes.EnableTool(Cmd::mnuUseColor, false);
  // The view is a local, while bar lives on in the fixture, so it has to be detached before the
  // test returns.
  bar.SetView(nullptr);
  EXPECT_EQ(view.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(app::CommandEchoSuppressed);
}


using modes_test::ModesTest;

// The refusals of the enabling primitive, over the lock gates and the
// page without a text layer; disabling always passes.
struct Gate {
  app::CommandId id;
  // A pointer to member, so one loop can lower and raise a different lock for each row.
  bool app::FeatureLockFlags::*flag;
};

// Spelling's questions each read their own lock.
TEST_F(ModesTest, SpellingAsksTheLockOfEachOfItsFeatures) {
  struct Ask {
    bool app::FeatureLockFlags::*flag;
    bool (app::SpellingLocks::*allowed)();
  };
  const Ask asks[] = {
      {&app::FeatureLockFlags::AutoSpellEnabled, &app::SpellingLocks::AutoSpellAllowed},
      {&app::FeatureLockFlags::SpellCheckEnabled, &app::SpellingLocks::SpellCheckAllowed},
      {&app::FeatureLockFlags::UnderlyingTextEditingEnabled,
       &app::SpellingLocks::UnderlyingTextEditingEnabled},
  };
  app::SpellingLocks& locks = modes;
  for (const Ask& a : asks) {
    for (const bool allowed : {false, true}) {
      app::FeatureLocks = {};
      for (const Ask& other : asks) app::FeatureLocks.*(other.flag) = !allowed;
      app::FeatureLocks.*(a.flag) = allowed;
      EXPECT_EQ((locks.*(a.allowed))(), allowed);
    }
  }
  app::FeatureLocks = {};
}

TEST_F(ModesTest, EnableToolRefusesWhatALockBars) {
  const Gate gates[] = {
      {app::CommandId::mnuGetDefinition, &app::FeatureLockFlags::DictionaryEnabled},
      {app::CommandId::mnuGetWordPicture, &app::FeatureLockFlags::DictionaryEnabled},
      {app::CommandId::mnuSelectDict, &app::FeatureLockFlags::DictionaryEnabled},
      {app::CommandId::mnuGetSynonymsPopup, &app::FeatureLockFlags::SynonymsEnabled},
      {app::CommandId::mnuReadTheWeb, &app::FeatureLockFlags::OnlineEnabled},
      {app::CommandId::mnuRankedSpelling, &app::FeatureLockFlags::SpellCheckEnabled},
      {app::CommandId::mnuWordPrediction, &app::FeatureLockFlags::WordPredictionEnabled},
      {app::CommandId::mnuZoneEditorPopup, &app::FeatureLockFlags::ZoneEditorEnabled},
      {app::CommandId::mnuHFEditor, &app::FeatureLockFlags::HFEditorEnabled},
      {app::CommandId::mnuRMBEditReplaceWord, &app::FeatureLockFlags::UnderlyingTextEditingEnabled},
      {app::CommandId::mnuCustomizeRMB, &app::FeatureLockFlags::CustomizableToolbarsEnabled},
      {app::CommandId::mnuToolbarPopupTB2, &app::FeatureLockFlags::CustomizableToolbarsEnabled},
      {app::CommandId::mnuVocabularyLists, &app::FeatureLockFlags::VocabularyListsEnabled},
      {app::CommandId::mnuUsageLogOptions, &app::FeatureLockFlags::UsageLogAccess},
      {app::CommandId::mnuOpenFromLibrary, &app::FeatureLockFlags::OpenFromLibraryEnabled},
      {app::CommandId::mnuSaveToLibrary, &app::FeatureLockFlags::SaveToLibraryEnabled},
      {app::CommandId::mnuConfigureLibrary, &app::FeatureLockFlags::ConfigureLibraryEnabled},
  };
  for (const Gate& g : gates) {
    // Back to the defaults first, so the row before leaves nothing behind and the refusal comes
    // from this row's lock. For mnuReadTheWeb, OnlineEnabled false leaves the tool off, and the
    // same call with the flag true turns it on.
    app::FeatureLocks = {};
    app::FeatureLocks.*(g.flag) = false;
    modes.EnableTool(g.id, true);
    EXPECT_FALSE(On(g.id)) << app::CommandName(g.id);
    app::FeatureLocks.*(g.flag) = true;
    modes.EnableTool(g.id, true);
    EXPECT_TRUE(On(g.id)) << app::CommandName(g.id);
  }
  // A toolbar set the program adds to the pop-up is barred as the pop-up's
  // own entries are.
  bar.Tools().Add("mnuToolbarPopupApplySet2");
  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  modes.EnableAddedTool("mnuToolbarPopupApplySet2", true);
  EXPECT_FALSE(On("mnuToolbarPopupApplySet2"));
  app::FeatureLocks.CustomizableToolbarsEnabled = true;
  modes.EnableAddedTool("mnuToolbarPopupApplySet2", true);
  EXPECT_TRUE(On("mnuToolbarPopupApplySet2"));
  // The scanner's own dialog bars batch mode and the feeder.
  facts.scannerDialog = true;
  modes.EnableTool(app::CommandId::mnuUseADFDouble, true);
  modes.EnableTool(app::CommandId::mnuBatchMode, true);
  EXPECT_FALSE(On("mnuUseADFDouble"));
  EXPECT_FALSE(On("mnuBatchMode"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ModesTest, PageWithoutTextRefusesWordCommandsButNotSaving) {
  modes.SetModeFlag(StateModule::kNoText, true);
  for (Cmd id : {Cmd::mnuGetDefinition, Cmd::mnuReadStartReading, Cmd::mnuSearch, Cmd::mnuBookmarks,
                 Cmd::mnuHFEditorPopup, Cmd::mnuRotate180}) {
    modes.EnableTool(id, true);
    EXPECT_FALSE(On(id)) << app::CommandName(id);
  }
  for (Cmd id : {Cmd::mnuSave, Cmd::mnuSaveAs, Cmd::mnuSavePartial, Cmd::mnuOpen}) {
    // Turned off first, so finding it on shows that the second call worked and not that it was on
    // from the start.
    modes.EnableTool(id, false);
    modes.EnableTool(id, true);
    EXPECT_TRUE(On(id)) << app::CommandName(id);
  }
  // FakeButton starts out enabled, so finding these off shows that false was written to them, not
  // merely that the call was skipped.
  for (int16_t n : {6, 7, 10, 15, 26, 37}) {
    modes.EnableToolbarButton(n, true);
    EXPECT_FALSE(ButtonOn(n)) << n;
  }
  modes.EnableToolbarButton(3, true);
  modes.EnableToolbarButton(36, true);  // the no-text set turns it off itself
  EXPECT_TRUE(ButtonOn(3));
  EXPECT_TRUE(ButtonOn(36));
}

TEST_F(ModesTest, ButtonsAreSetOnEveryCopy) {
  modes.EnableToolbarButton(10, false);
  for (std::string_view b : StateModule::kFrameToolbars) EXPECT_FALSE(toolbars.Of(10, b).enabled);
  // The font-style buttons: enabled and checked through their numbers,
  // never shown or hidden; 48 is no button.
  modes.EnableToolbarButton(101, false);
  EXPECT_FALSE(toolbars.buttons.at({"tlbWritingFontStyle2", "tlbBold"})->enabled);
  modes.ShowToolbarButton(101, false);
  EXPECT_TRUE(toolbars.buttons.at({"tlbWritingFontStyle", "tlbBold"})->visible);
  modes.EnableToolbarButton(48, false);
  // Showing leaves the two font-style bars alone.
  modes.ShowToolbarButton(1005, false);
  EXPECT_FALSE(toolbars.Of(1005, "tlbWriting2").visible);
  // Toolbars does hold button 1005 on this bar, so it stays visible because the bar is left out,
  // not because the button is missing.
  EXPECT_TRUE(toolbars.Of(1005, "tlbWritingFontStyle").visible);
  // Checking raises the echo flag for the write only.
  modes.CheckToolbarButton(102, true);
  auto& italic = *toolbars.buttons.at({"tlbWritingFontStyle", "tlbItalic"});
  EXPECT_EQ(italic.value, 1);
  EXPECT_TRUE(italic.echoDuringWrite);
  EXPECT_FALSE(app::CommandEchoSuppressed);
  // Button locks.
  app::FeatureLocks.OnlineEnabled = false;
  app::FeatureLocks.SynonymsEnabled = false;
  modes.EnableToolbarButton(33, true);
  modes.EnableToolbarButton(11, true);
  EXPECT_FALSE(ButtonOn(33));
  EXPECT_FALSE(ButtonOn(11));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ModesTest, SuspensionFreezesEnablingUntilItsGuardsGo) {
  // Turned on first, so that still finding it on under the guard proves the disabling was dropped.
  modes.EnableTool(app::CommandId::mnuOpen, true);
  try {
    StateModule::ScopedStateUpdatesSuspended hold(modes);
    modes.EnableTool(app::CommandId::mnuOpen, false);
    modes.EnableToolbarButton(2, false);
    modes.ShowTool(app::CommandId::mnuOpen, false);  // showing and checking still pass
    modes.CheckTool(app::CommandId::mnuOpen, true);
    EXPECT_TRUE(On("mnuOpen"));
    EXPECT_TRUE(ButtonOn(2));
    EXPECT_FALSE(Shown("mnuOpen"));
    {
      // Lifts the freeze inside this block; afterwards the outer guard holds again, as the
      // unforced SetDocumentState below shows.
      StateModule::ScopedStateUpdatesResumed once(modes);
      modes.EnableTool(app::CommandId::mnuClose, false);
    }
    EXPECT_FALSE(On("mnuClose"));
    facts.doc = 1;
    // Without force the call is dropped whole while updates are suspended, so the state remains 0
    // even though facts has document 1 open.
    modes.SetDocumentState(1, 1, false);
    EXPECT_EQ(modes.GetDocumentState(), 0);
    modes.SetDocumentState(1, 1, true);  // forced: the bits change, enabling still waits
    EXPECT_EQ(modes.GetDocumentState(), 1);
    EXPECT_FALSE(On("mnuSave"));
    throw std::runtime_error("the operation fails half way");
  } catch (const std::runtime_error&) {
  }
  // The guard's destructor ran while the exception unwound the try block, so an operation that
  // fails does not leave enabling frozen.
  EXPECT_FALSE(modes.StateUpdatesSuspended());
  modes.EnableTool(app::CommandId::mnuOpen, false);
  EXPECT_FALSE(On("mnuOpen"));
}

TEST_F(ModesTest, ModeWord) {
  modes.SetModeFlag(StateModule::kReading, false);
  EXPECT_EQ(modes.AppModeFlags(), 0);
  modes.SetImageDocumentBits();
  modes.SetTextDocumentBits();
  // Tests equality and not a single bit: choosing the text kind must also clear the image bit set
  // just before. GetDocumentState then gives 2 for text and 1 for image.
  EXPECT_EQ(modes.AppModeFlags(), StateModule::kTextDocument);
  EXPECT_EQ(modes.GetDocumentState(), 2);
  modes.SetImageDocumentBits();
  EXPECT_EQ(modes.GetDocumentState(), 1);
  modes.ClearDocumentBits();
  EXPECT_FALSE(modes.DocumentActive());
  // Compared as a count, because steps before this one may already have notified the app bar; kind
  // 3 must add nothing.
  const size_t calls = appBar.calls.size();
  modes.SetDocumentState(0, 3, false);  // no such kind
  EXPECT_EQ(appBar.calls.size(), calls);
  modes.SetNoTextState();  // no document window: the bit only
  EXPECT_TRUE(modes.IsNoTextState());
  modes.ResetState();
  EXPECT_EQ(modes.AppModeFlags(), 0);
}

TEST_F(ModesTest, SendToNeedsMail) {
  // Shown first, so the hidden state afterwards has to come from the second call.
  modes.InitSendTo(true);
  EXPECT_TRUE(Shown("mnuSendTo"));
  EXPECT_TRUE(Shown("mnuMailRecipText"));
  modes.InitSendTo(false);
  for (const char* id : {"mnuSendTo", "mnuMailRecipText", "mnuMailRecipAttach"})
    EXPECT_FALSE(Shown(id)) << id;
}

}  // namespace
