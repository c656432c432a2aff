// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framecommands.h"

#include <gtest/gtest.h>

#include "app/core/preffilemodule.h"
#include "app/core/speechhook.h"
#include "app/core/registrysettings.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/readcommands.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/frame/tests/framefixture.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"

namespace mainframe {
namespace {

using testing::SpeechRecorder;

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
  SpeechRecorder speech;
};

TEST_F(FrameCommandTest, CommandsSpeakAndHandOver) {
  struct Case {
    const char* id;
    std::vector<std::string> ran;
    const char* said;
  } cases[] = {
      {"mnuSave", {"vocalonModule.FileSaveCommand"}, "Saving file"},
      {"mnuCopy", {"viewerModule.CopyCommand"}, "Copying selection"},
      {"mnuCloseAllLexical", {"Reading.CloseAllDocs dictionary"}, "Closing all open lexical windows"},
      {"mnuSaveAs", {"Reading.ResetReading", "vocalonModule.FileSaveAsCommand"}, "Save file as dialog"},
      {"mnuOpen", {"fileModule.OpenFile "}, "Open file dialog"},
  };
  for (const Case& c : cases) {
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id;
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << c.id;
  }
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_EQ(app::ModalDialogDepth, 0);
}

TEST_F(FrameCommandTest, SpellingAndPredictionCommandsSpeakAndHandOver) {
  Run("mnuSpellCheck");  // a program without spelling: nothing happens
  Run("mnuWordPrediction");
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(notices.texts.empty());
  fakes.neighbours.spelling = &fakes.spelling;
  fakes.neighbours.prediction = &fakes.prediction;
  docs.activeDoc = 3;
  struct Case {
    const char* id;
    const char* ran;
    std::vector<std::string> said;
  } cases[] = {
      {"mnuSpellCheck", "SpellCheck.DoSpellCheck 3", {"Spell checking document"}},
      {"mnuSpellCheckPopup", "SpellCheck.DoSpellCheck 3", {"Spell checking document"}},
      {"mnuRankedSpelling", "frmRankSpell.Show", {"Open Ranked Spelling dialog"}},
      {"mnuSpellWords", "frmSpelling.Show", {}},
      {"mnuSpellWordsPopup", "frmSpelling.Show", {}},
      {"mnuWordPrediction", "Toolbars.ToggleWordPrediction", {"Word prediction mode enabled"}},
      {"mnuWordPrediction", "Toolbars.ToggleWordPrediction", {"Word prediction mode disabled"}},
      {"mnuRMBWPTrain", "WPModule.RMBTrain", {"Training word prediction"}},
  };
  for (const Case& c : cases) {
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, (std::vector<std::string>{c.ran})) << c.id;
    EXPECT_EQ(speech.said, c.said) << c.id;
  }
  // The teacher's lock keeps both spelling checks shut.
  app::FeatureLocks.SpellCheckEnabled = false;
  ran.clear();
  Run("mnuSpellCheck");
  Run("mnuRankedSpelling");
  app::FeatureLocks.SpellCheckEnabled = true;
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(FrameCommandTest, ACommandWithoutItsProcedureIsNotAvailableYet) {
  Run("mnuImportFile", "&Import...");
  Run("mnuSearchObject");  // caption from the command bar
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0], "Import: not available yet");
  EXPECT_NE(notices.texts[1].find(": not available yet"), std::string::npos);
  EXPECT_EQ(notices.texts[1].find("mnuSearchObject"), std::string::npos);
  EXPECT_TRUE(ran.empty());
}

TEST_F(FrameCommandTest, ALanguageOfTheLanguageMenuBecomesTheReadingLanguage) {
  struct Host : app::ModeHost {
    void ChangeReadingLanguage(int32_t language) override { changed.push_back(language); }
    std::vector<int32_t> changed;
  } host;
  app::Modes modes{{nullptr, nullptr, nullptr, nullptr, nullptr, &host}};
  ReadControls read(*frame);
  Run("mnuLangChoice7");
  Run("mnuLangChoiceX");  // not a language: nothing
  EXPECT_EQ(host.changed, std::vector<int32_t>{7});
  ASSERT_EQ(speech.said.size(), 1u);
  EXPECT_EQ(speech.said[0].rfind("Reading language is ", 0), 0u) << speech.said[0];
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(FrameCommandTest, LockFeaturesOpensTheTeachersWindow) {
  docs.activeDoc = 2;
  std::string shown;
  script.OnModal([&](zt::forms::Form& form) { shown = form.Name(); });
  Run("mnuMachineOptions");
  EXPECT_EQ(shown, "frmLockFeatures");
  ASSERT_FALSE(speech.said.empty());
  EXPECT_EQ(speech.said.front(), "Showing options");  // then the window speaks its own
  EXPECT_EQ(app::ModalDialogDepth, 0);
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(FrameCommandTest, EveryRowIsMarkedAsTheFrameFillsIt) {
  // The frame's fillers are the only ones in the program; a row marked
  // built has its procedure, a row marked unbuilt has none.
  ReadControls read(*frame);
  std::vector<std::string> wrong;
  for (const auto* rows : {&MenuRows(), &ToolbarRows(), &FamilyRowTable()}) {
    for (const CommandRow& row : *rows) {
      if (row.target.empty()) continue;
      const bool filled = frame->Dispatcher().Find(row.target) != nullptr;
      if (filled != row.built) wrong.push_back(row.key + " -> " + row.target);
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST_F(FrameCommandTest, FindTogglesTheFindBar) {
  docs.activeDoc = 2;
  Run("mnuSearch");
  EXPECT_TRUE(frame->FindBarVisible());
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
  ReplaceMode = true;
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
}

TEST_F(FrameCommandTest, WindowsAreTiledOnTheDocumentArea) {
  zt::forms::Form one("frmChildDoc"), two("frmChildDoc");
  one.ShowAsMdiChild(*frame);
  two.ShowAsMdiChild(*frame);
  docs.windows = {{1, "One", false}, {2, "Two", false}};
  Run("mnuTileVertical");
  EXPECT_EQ(ran, (std::vector<std::string>{"frmChildDoc.SizeDocControls 1",
                                           "frmChildDoc.SizeDocControls 2"}));
  EXPECT_NE(one.Left(), two.Left());
  EXPECT_EQ(one.Top(), two.Top());
  Run("mnuTileHorizontal");
  EXPECT_EQ(one.Left(), two.Left());
  EXPECT_NE(one.Top(), two.Top());
  EXPECT_EQ(speech.said.back(), "Tiling windows horizontally");
}

TEST_F(FrameCommandTest, ToolbarPopupAndMainMenu) {
  Bars.comboBarOneVisible = false;
  Run("mnuToolbarPopupTB0None");
  EXPECT_FALSE(Bars.buttonBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Hiding Main Toolbar");
  Run("mnuToolbarPopupTB0Small");
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 1);
  EXPECT_EQ(frame->pctTB0Small.Height(), 390);
  EXPECT_FALSE(frame->pctTB0Large.Visible());
  Run("mnuToolbarPopupTB2");
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Showing Reading");

  Run("mnuMainMenu");
  EXPECT_FALSE(Bars.mainMenuVisible);
  EXPECT_EQ(app::ActiveTB()->MenuBar().Name(), "Null Menu");
  EXPECT_EQ(speech.said.back(), "Hiding Main Menu");
  // With every bar hidden the menu comes back and then stays.
  Run("mnuToolbarPopupTB0None");
  Run("mnuToolbarPopupTB2");
  Run("mnuMainMenu");
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_EQ(speech.said.back(), "Showing Main Menu");
  Run("mnuMainMenu");
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_EQ(app::ActiveTB()->MenuBar().Name(), "Main Menu");
}

TEST_F(FrameCommandTest, TogglesShowAndHideTheirBarUnlessLocked) {
  Bars.comboBarOneVisible = false;
  frame->toggles[4]->Click();  // combo bar one
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Showing Reading");
  EXPECT_EQ(frame->pctTB2.Height(), 450);
  // What the user chose comes back at the next start.
  EXPECT_EQ(PrefFileModule::GetFromPrefFile(varModule::SettingsKey("View"), "ComboBarOneVisible", ""),
            "True");
  frame->toggles[0]->Click();  // button bar one
  EXPECT_FALSE(Bars.buttonBarOneVisible);
  EXPECT_EQ(frame->pctTB0Large.Height(), 120);  // a hidden bar keeps its strip
  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  speech.said.clear();
  frame->toggles[4]->Click();
  app::FeatureLocks.CustomizableToolbarsEnabled = true;
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_TRUE(speech.said.empty());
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
    ran.clear();
  }
  void TearDown() override {
    fakes.neighbours.toolbars = nullptr;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id, const std::string& caption = "") {
    frame->Dispatcher().HandleMenuItem(id, caption, 0, false);
  }
  testing::FakeToolbars toolbars{fakes.log};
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
    EXPECT_EQ(ran, c.ran) << c.id;
  }
  ran.clear();
  frame->Dispatcher().HandleToolbarButton("tlbBackColor");
  EXPECT_EQ(ran, (std::vector<std::string>{"CycleBackColor"}));
  EXPECT_TRUE(notices.texts.empty());
}

}  // namespace
}  // namespace mainframe
