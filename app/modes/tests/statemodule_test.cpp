// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "app/modes/tests/modesfixture.h"

namespace {

using zt::commandbar::Tavrix;

class StateModuleTest : public ::testing::Test {
 protected:
  StateModuleTest() : bar(zt::commandbar::ReadCatalogue(ZT_CATALOGUE_FILE)) {
    app::SetActiveTB(&bar);
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  ~StateModuleTest() override {
    zt::SetReporter(nullptr);
    app::SetActiveTB(nullptr);
    app::CommandEchoSuppressed = false;
  }
  Tavrix bar;
  std::vector<std::string> reports;
};

TEST_F(StateModuleTest, WritesTheToolFoundWithoutRegardToCase) {
  StateModule::EnableTool("mnuSave", false);
  StateModule::ShowTool("MNUSAVEAS", false);
  StateModule::CheckTool("mnuBatchMode", true);  // a plain command can be checked
  EXPECT_FALSE(bar.Tools("mnuSave")->Enabled());
  EXPECT_FALSE(bar.Tools("mnuSaveAs")->Visible());
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 1);
  StateModule::CheckTool("mnuBatchMode", false);
  EXPECT_EQ(bar.Tools("mnuBatchMode")->State(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(StateModuleTest, UnknownIdsAndNoBarAreReportedOnly) {
  StateModule::EnableTool("mnuNoSuch", true);
  StateModule::ShowTool("mnuNoSuch", true);
  app::CommandEchoSuppressed = false;
  StateModule::CheckTool("mnuNoSuch", true);
  EXPECT_FALSE(app::CommandEchoSuppressed);  // lowered on the failing way out too
  app::SetActiveTB(nullptr);
  StateModule::EnableTool("mnuSave", false);
  EXPECT_EQ(reports, (std::vector<std::string>{"EnableTool: mnuNoSuch", "ShowTool: mnuNoSuch",
                                               "CheckTool: mnuNoSuch", "EnableTool: mnuSave"}));
}

// The flag is up while the check state is written, and down afterwards.
TEST_F(StateModuleTest, EchoFlagAroundTheCheckWrite) {
  struct Watch : zt::commandbar::TavrixView {
    std::vector<bool> seen;
    void ToolChanged(zt::commandbar::Tool&, unsigned) override {
      seen.push_back(app::CommandEchoSuppressed);
    }
  } view;
  bar.SetView(&view);
  StateModule::CheckTool("mnuUseColor", true);
  StateModule::EnableTool("mnuUseColor", false);
  bar.SetView(nullptr);
  EXPECT_EQ(view.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(app::CommandEchoSuppressed);
}


using modes_test::ModesTest;

// The refusals of the enabling primitive, over the lock gates and the
// page without a text layer; disabling always passes.
struct Gate {
  const char* id;
  bool app::FeatureLockFlags::*flag;
};

TEST_F(ModesTest, EnableToolRefusesWhatALockBars) {
  const Gate gates[] = {
      {"mnuGetDefinition", &app::FeatureLockFlags::DictionaryEnabled},
      {"mnuGetWordPicture", &app::FeatureLockFlags::DictionaryEnabled},
      {"mnuSelectDict", &app::FeatureLockFlags::DictionaryEnabled},
      {"mnuGetSynonymsPopup", &app::FeatureLockFlags::SynonymsEnabled},
      {"mnuReadTheWeb", &app::FeatureLockFlags::OnlineEnabled},
      {"mnuRankedSpelling", &app::FeatureLockFlags::SpellCheckEnabled},
      {"mnuWordPrediction", &app::FeatureLockFlags::WordPredictionEnabled},
      {"mnuZoneEditorPopup", &app::FeatureLockFlags::ZoneEditorEnabled},
      {"mnuHFEditor", &app::FeatureLockFlags::HFEditorEnabled},
      {"mnuRMBEditReplaceWord", &app::FeatureLockFlags::UnderlyingTextEditingEnabled},
      {"mnuCustomizeRMB", &app::FeatureLockFlags::CustomizableToolbarsEnabled},
      {"mnuToolbarPopupTB2", &app::FeatureLockFlags::CustomizableToolbarsEnabled},
      {"mnuVocabularyLists", &app::FeatureLockFlags::VocabularyListsEnabled},
      {"mnuUsageLogOptions", &app::FeatureLockFlags::UsageLogAccess},
      {"mnuOpenFromLibrary", &app::FeatureLockFlags::OpenFromLibraryEnabled},
      {"mnuSaveToLibrary", &app::FeatureLockFlags::SaveToLibraryEnabled},
      {"mnuConfigureLibrary", &app::FeatureLockFlags::ConfigureLibraryEnabled},
  };
  for (const Gate& g : gates) {
    app::FeatureLocks = {};
    app::FeatureLocks.*(g.flag) = false;
    StateModule::EnableTool(g.id, true);
    EXPECT_FALSE(On(g.id)) << g.id;
    app::FeatureLocks.*(g.flag) = true;
    StateModule::EnableTool(g.id, true);
    EXPECT_TRUE(On(g.id)) << g.id;
  }
  // The pattern is matched with its case; the bar's lookup is not.
  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  StateModule::EnableTool("MNUToolbarPopupTB2", true);
  EXPECT_TRUE(On("mnuToolbarPopupTB2"));
  // The scanner's own dialog bars batch mode and the feeder.
  facts.scannerDialog = true;
  StateModule::EnableTool("mnuUseADFDouble", true);
  StateModule::EnableTool("mnuBatchMode", true);
  EXPECT_FALSE(On("mnuUseADFDouble"));
  EXPECT_FALSE(On("mnuBatchMode"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ModesTest, PageWithoutTextRefusesWordCommandsButNotSaving) {
  StateModule::SetModeFlag(StateModule::kNoText, true);
  for (const char* id : {"mnuGetDefinition", "mnuReadStartReading", "mnuSearch", "mnuBookmarks",
                         "mnuHFEditorPopup", "mnuRotate180"}) {
    StateModule::EnableTool(id, true);
    EXPECT_FALSE(On(id)) << id;
  }
  for (const char* id : {"mnuSave", "mnuSaveAs", "mnuSavePartial", "mnuOpen"}) {
    StateModule::EnableTool(id, false);
    StateModule::EnableTool(id, true);
    EXPECT_TRUE(On(id)) << id;
  }
  for (int16_t n : {6, 7, 10, 15, 26, 37}) {
    StateModule::EnableToolbarButton(n, true);
    EXPECT_FALSE(ButtonOn(n)) << n;
  }
  StateModule::EnableToolbarButton(3, true);
  StateModule::EnableToolbarButton(36, true);  // the no-text set turns it off itself
  EXPECT_TRUE(ButtonOn(3));
  EXPECT_TRUE(ButtonOn(36));
}

TEST_F(ModesTest, ButtonsAreSetOnEveryCopy) {
  StateModule::EnableToolbarButton(10, false);
  for (std::string_view b : StateModule::kFrameToolbars) EXPECT_FALSE(toolbars.Of(10, b).enabled);
  // The font-style buttons: enabled and checked through their numbers,
  // never shown or hidden; 48 is no button.
  StateModule::EnableToolbarButton(101, false);
  EXPECT_FALSE(toolbars.buttons.at({"tlbWritingFontStyle2", "tlbBold"})->enabled);
  StateModule::ShowToolbarButton(101, false);
  EXPECT_TRUE(toolbars.buttons.at({"tlbWritingFontStyle", "tlbBold"})->visible);
  StateModule::EnableToolbarButton(48, false);
  // Showing leaves the two font-style bars alone.
  StateModule::ShowToolbarButton(1005, false);
  EXPECT_FALSE(toolbars.Of(1005, "tlbWriting2").visible);
  EXPECT_TRUE(toolbars.Of(1005, "tlbWritingFontStyle").visible);
  // Checking raises the echo flag for the write only.
  StateModule::CheckToolbarButton(102, true);
  auto& italic = *toolbars.buttons.at({"tlbWritingFontStyle", "tlbItalic"});
  EXPECT_EQ(italic.value, 1);
  EXPECT_TRUE(italic.echoDuringWrite);
  EXPECT_FALSE(app::CommandEchoSuppressed);
  // Button locks.
  app::FeatureLocks.OnlineEnabled = false;
  app::FeatureLocks.SynonymsEnabled = false;
  StateModule::EnableToolbarButton(33, true);
  StateModule::EnableToolbarButton(11, true);
  EXPECT_FALSE(ButtonOn(33));
  EXPECT_FALSE(ButtonOn(11));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ModesTest, SuspensionFreezesEnablingUntilItsGuardsGo) {
  StateModule::EnableTool("mnuOpen", true);
  try {
    StateModule::ScopedStateUpdatesSuspended hold;
    StateModule::EnableTool("mnuOpen", false);
    StateModule::EnableToolbarButton(2, false);
    StateModule::ShowTool("mnuOpen", false);  // showing and checking still pass
    StateModule::CheckTool("mnuOpen", true);
    EXPECT_TRUE(On("mnuOpen"));
    EXPECT_TRUE(ButtonOn(2));
    EXPECT_FALSE(Shown("mnuOpen"));
    {
      StateModule::ScopedStateUpdatesResumed once;
      StateModule::EnableTool("mnuClose", false);
    }
    EXPECT_FALSE(On("mnuClose"));
    facts.doc = 1;
    StateModule::SetDocumentState(1, 1, false);
    EXPECT_EQ(StateModule::GetDocumentState(), 0);
    StateModule::SetDocumentState(1, 1, true);  // forced: the bits change, enabling still waits
    EXPECT_EQ(StateModule::GetDocumentState(), 1);
    EXPECT_FALSE(On("mnuSave"));
    throw std::runtime_error("the operation fails half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(StateModule::StateUpdatesSuspended());
  StateModule::EnableTool("mnuOpen", false);
  EXPECT_FALSE(On("mnuOpen"));
}

TEST_F(ModesTest, ModeWord) {
  StateModule::SetModeFlag(StateModule::kReading, false);
  EXPECT_EQ(StateModule::AppModeFlags(), 0);
  StateModule::SetImageDocumentBits();
  StateModule::SetTextDocumentBits();
  EXPECT_EQ(StateModule::AppModeFlags(), StateModule::kTextDocument);
  EXPECT_EQ(StateModule::GetDocumentState(), 2);
  StateModule::SetImageDocumentBits();
  EXPECT_EQ(StateModule::GetDocumentState(), 1);
  StateModule::ClearDocumentBits();
  EXPECT_FALSE(StateModule::DocumentActive());
  const size_t calls = appBar.calls.size();
  StateModule::SetDocumentState(0, 3, false);  // no such kind
  EXPECT_EQ(appBar.calls.size(), calls);
  StateModule::SetNoTextState();  // no document window: the bit only
  EXPECT_TRUE(StateModule::IsNoTextState());
  StateModule::ResetState();
  EXPECT_EQ(StateModule::AppModeFlags(), 0);
}

TEST_F(ModesTest, SendToNeedsMail) {
  StateModule::InitSendTo(true);
  EXPECT_TRUE(Shown("mnuSendTo"));
  EXPECT_TRUE(Shown("mnuMailRecipText"));
  StateModule::InitSendTo(false);
  for (const char* id : {"mnuSendTo", "mnuMailRecipText", "mnuMailRecipAttach"})
    EXPECT_FALSE(Shown(id)) << id;
}

}  // namespace
