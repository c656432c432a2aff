// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/framecommands.h"

#include <gtest/gtest.h>

#include "app/core/preffilemodule.h"
#include "app/core/speechhook.h"
#include "app/core/registrysettings.h"
#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/tests/framefixture.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"

namespace mainframe {
namespace {

// Checks the frame's commands from the menu id down to the worker called, the sentence spoken and
// the state of the bars. A recorder takes the place of the speech sink for its own lifetime, and
// the fixture shows a frame with spoken buttons switched on. The tests then run a command by id or
// click a toggle and compare what was recorded in ran, said and the notices. Workers are replaced
// by recorders or small lambdas, so the order of calls can be compared as plain lists.
class SpeechRecorder : public app::SpeechSink {
 public:
  SpeechRecorder() { app::SetSpeechSink(this); }
  ~SpeechRecorder() override { app::SetSpeechSink(nullptr); }
  void Speak(const std::string& text, app::SpeechKind) override { said.push_back(text); }
  void StopAll() override {}
  std::vector<std::string> said;
};

// The recorder is a member, so it is listening before SetUp shows the frame. Speech from that time
// may still be in said; tests look at the last entry or clear the list first.
class FrameCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    app::SpeakButtonsOn = true;
    ShowFrame();
    // Showing the frame may run workers of its own, so the list starts empty for the test.
    ran.clear();
  }
  void TearDown() override {
    app::SpeakButtonsOn = false;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id, const std::string& caption = "") {
    HandleMenuItem(id, caption, 0, false);
  }
  SpeechRecorder speech;
};

// Each case names the full list of workers expected, in order. Copy is the odd one:
// PrepareForCommand is recorded for it too, yet must not be called.
TEST_F(FrameCommandTest, CommandsSettleSpeakAndHandOver) {
  struct Case {
    const char* id;
    const char* worker;
    std::vector<std::string> ran;
    const char* said;
  } cases[] = {
      {"mnuSave", "vocalonModule.FileSaveCommand",
       {"frmMDI.PrepareForCommand", "vocalonModule.FileSaveCommand"}, "Saving file"},
      {"mnuCopy", "viewerModule.CopyCommand", {"viewerModule.CopyCommand"}, "Copying selection"},
      {"mnuCloseAllLexical", "Reading.CloseAllDocs",
       {"frmMDI.PrepareForCommand", "Reading.CloseAllDocs"}, "Closing all open lexical windows"},
      {"mnuHelpTopics", "HelpModule.ShowHelpContents",
       {"frmMDI.PrepareForCommand", "HelpModule.ShowHelpContents"}, "Showing help topics"},
      {"mnuImportFile", "frmImport.Show",
       {"frmMDI.PrepareForCommand", "frmImport.Show"}, "Showing import file dialog"},
  };
  for (const Case& c : cases) {
    // Drops the worker of the previous case, so each command finds just the two recorded for it.
    ResetWorkers();
    Record("frmMDI.PrepareForCommand");
    Record(c.worker);
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id;
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << c.id;
  }
  // No notice may appear, since every command found its worker, and the modal depth must be back
  // at 0 even after the import dialog.
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_EQ(app::ModalDialogDepth, 0);
}

TEST_F(FrameCommandTest, AMissingWorkerIsNotAvailableYet) {
  // The caption is given with its access mark, and the notice must show "Save" without the
  // ampersand.
  Run("mnuSave", "&Save");
  Run("mnuPrint");  // caption from the command bar
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0], "Save: not available yet");
  // The exact caption belongs to the command bar, so the test asks only that the notice has its
  // usual ending and does not fall back on the raw id.
  EXPECT_NE(notices.texts[1].find(": not available yet"), std::string::npos);
  EXPECT_EQ(notices.texts[1].find("mnuPrint"), std::string::npos);
  // The refusals of a command need no worker: no document, nothing said.
  Run("mnuExtractText");
  EXPECT_EQ(notices.texts.size(), 2u);
}

TEST_F(FrameCommandTest, FindTogglesTheFindBar) {
  seam.activeDoc = 2;
  Run("mnuSearch");
  EXPECT_TRUE(frame->FindBarVisible());
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
  // The bar is hidden at this point, so a plain toggle would show it; in replace mode it must stay
  // hidden.
  ReplaceMode = true;
  Run("mnuSearch");
  EXPECT_FALSE(frame->FindBarVisible());
}

TEST_F(FrameCommandTest, WindowsAreTiledOnTheDocumentArea) {
  zt::forms::Form one("frmChildDoc"), two("frmChildDoc");
  one.ShowAsMdiChild(*frame);
  two.ShowAsMdiChild(*frame);
  // The dispatcher's list of windows comes from the seam, so it has to be filled to match the two
  // forms shown.
  seam.windows = {{1, "One", false}, {2, "Two", false}};
  Record("frmChildDoc.SizeDocControls");
  Run("mnuTileVertical");
  // One call for each of the two documents, as their controls must follow the new window size.
  EXPECT_EQ(ran, (std::vector<std::string>{"frmChildDoc.SizeDocControls",
                                           "frmChildDoc.SizeDocControls"}));
  // Vertical tiling puts the windows side by side, with the same top and different lefts;
  // horizontal tiling below is the reverse.
  EXPECT_NE(one.Left(), two.Left());
  EXPECT_EQ(one.Top(), two.Top());
  Run("mnuTileHorizontal");
  EXPECT_EQ(one.Left(), two.Left());
  EXPECT_NE(one.Top(), two.Top());
  EXPECT_EQ(speech.said.back(), "Tiling windows horizontally");
}

TEST_F(FrameCommandTest, ToolbarPopupAndMainMenu) {
  // Starts hidden so that the combo bar item, which toggles, is expected to show it.
  Bars.comboBarOneVisible = false;
  Run("mnuToolbarPopupTB0None");
  EXPECT_FALSE(Bars.buttonBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Hiding Button Bar One");
  Run("mnuToolbarPopupTB0Small");
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 1);
  // Choosing the small size must also put the large strip away, so that one strip stands for the
  // bar.
  EXPECT_EQ(frame->pctTB0Small.Height(), 330);
  EXPECT_FALSE(frame->pctTB0Large.Visible());
  Run("mnuToolbarPopupTB2");
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Showing Combo Bar One");

  Run("mnuMainMenu");
  EXPECT_FALSE(Bars.mainMenuVisible);
  EXPECT_EQ(app::ActiveTB()->MenuBar().Name(), "Null Menu");
  EXPECT_EQ(speech.said.back(), "Hiding Main Menu");
  // With every bar hidden the menu comes back and then stays.
  Run("mnuToolbarPopupTB0None");
  // This item showed the combo bar earlier, so running it again hides it.
  Run("mnuToolbarPopupTB2");
  Run("mnuMainMenu");
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_EQ(speech.said.back(), "Showing Main Menu");
  Run("mnuMainMenu");
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_EQ(app::ActiveTB()->MenuBar().Name(), "Main Menu");
}

TEST_F(FrameCommandTest, TogglesShowAndHideTheirBarUnlessLocked) {
  // A known start: the first click must show the bar and the last, locked click must leave it
  // shown.
  Bars.comboBarOneVisible = false;
  frame->toggles[4]->Click();  // combo bar one
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_EQ(speech.said.back(), "Showing Combo Bar One");
  EXPECT_EQ(frame->pctTB2.Height(), 1215);
  // What the user chose comes back at the next start.
  EXPECT_EQ(PrefFileModule::GetFromPrefFile(varModule::SettingsKey("View"), "ComboBarOneVisible", ""),
            "True");
  frame->toggles[0]->Click();  // button bar one
  EXPECT_FALSE(Bars.buttonBarOneVisible);
  EXPECT_EQ(frame->pctTB0Large.Height(), 120);  // a hidden bar keeps its strip
  // Answering 0 locks the toolbars. The next click would otherwise hide the combo bar, and it must
  // neither do that nor speak.
  SetWorker("varModule.CustomizableToolbarsEnabled", [](WorkerCall&) { return 0; });
  speech.said.clear();
  frame->toggles[4]->Click();
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_TRUE(speech.said.empty());
}

// The selected word is "paris". Answering "Paris" differs by case alone and still counts as a
// change, "paris" is the same word and changes nothing, and "London" is dropped because the dialog
// answered 0.
TEST_F(FrameCommandTest, ACaseOnlyCorrectionChangesTheWord) {
  seam.activeDoc = 3;
  SetWorker("OCR.SelectedWordText", [](WorkerCall& call) {
    call.text = "paris";
    return 0;
  });
  struct Case {
    const char* typed;
    int32_t answered;
    bool changed;
  } cases[] = {{"Paris", 1, true}, {"paris", 1, false}, {"London", 0, false}};
  for (const Case& c : cases) {
    SetWorker("frmProofEdit.Ask", [&c](WorkerCall& call) {
      // The depth must be raised while the dialog is asking; the check after the loop sees that it
      // comes down again, whatever the answer.
      EXPECT_EQ(app::ModalDialogDepth, 1);
      call.text = c.typed;
      return c.answered;
    });
    ran.clear();
    Record("OCR.VirEditWordNText");
    Run("mnuEditReplaceWord");
    EXPECT_EQ(ran, c.changed ? std::vector<std::string>{std::string("OCR.VirEditWordNText ") + c.typed}
                             : std::vector<std::string>{})
        << c.typed;
  }
  EXPECT_EQ(app::ModalDialogDepth, 0);
}

}  // namespace
}  // namespace mainframe
