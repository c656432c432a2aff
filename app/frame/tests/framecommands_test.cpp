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
#include "app/docprops/docpropscommands.h"
#include "app/docprops/tests/nullports.h"
#include "app/docwindow/tests/nulldocumentcommands.h"
#include "app/documents/formats/formatcommands.h"
#include "app/documents/formats/tests/nullformats.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/extraction/extractioncommands.h"
#include "app/extraction/tests/nullports.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/readcommands.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"
#include "app/highlights/highlightcommands.h"
#include "app/highlights/tests/nullports.h"
#include "app/modes/featurelocks.h"
#include "app/modes/lockcommands.h"
#include "app/modes/statefacts.h"
#include "app/modes/tests/nullmodes.h"
#include "app/options/optionscommands.h"
#include "app/options/tests/nulloptions.h"
#include "app/network/tests/nullnetworkcommands.h"
#include "app/notes/tests/nullnotes.h"
#include "app/online/browserlink/tests/nullwebcommands.h"
#include "app/online/front/tests/nullonlinecommands.h"
#include "app/pageview/magnifiercommands.h"
#include "app/pageview/pageviewface.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/prediction/predictioncommands.h"
#include "app/reading/audioexport/tests/nullaudiocommands.h"
#include "app/reading/engine/tests/nullreadingcommands.h"
#include "app/scanocr/tests/nullscancommands.h"
#include "app/spelling/spellingcommands.h"
#include "app/spelling/tests/nullports.h"
#include "app/textedit/searchcommands.h"
#include "app/textedit/tests/nullports.h"
#include "app/toolbars/tests/nulltoolbarports.h"
#include "app/toolbars/toolbarcommands.h"
#include "app/underlying/tests/nullports.h"
#include "app/underlying/underlyingcommands.h"
#include "app/vocabulary/tests/nullports.h"
#include "app/vocabulary/vocabularycommands.h"
#include "app/voicenotes/tests/nullvoicenotes.h"
#include "app/voicenotes/voicenotecommands.h"
#include "app/wordref/tests/nullwordrefports.h"
#include "app/zones/tests/nullports.h"
#include "app/zones/zonecommands.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/menuinput.h"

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
    app::UserNameCancelled = answer.empty();
  }
  std::string answer;
  int shown = 0;
};

TEST_F(FrameCommandTest, ChangeUserClosesNothingUntilItCanGoOn) {
  LogonWindow logon;
  fakes.neighbours.startup = &logon;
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
  fakes.neighbours.startup = nullptr;
}

TEST_F(FrameCommandTest, ACommandWithoutItsProcedureIsNotAvailableYet) {
  // Rows whose procedures this frame is left without.
  frame->Dispatcher().Fill(Cmd::mnuAddSound, nullptr);
  frame->Dispatcher().Fill(Cmd::mnuBookmarks, nullptr);
  Run("mnuAddSound", "Add &Voice Note...");
  Run("mnuBookmarks");  // caption from the command bar
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0], "Add Voice Note: not available yet");
  EXPECT_NE(notices.texts[1].find(": not available yet"), std::string::npos);
  EXPECT_EQ(notices.texts[1].find("mnuBookmarks"), std::string::npos);
  EXPECT_TRUE(ran.empty());
}

TEST_F(FrameCommandTest, EveryRowIsMarkedAsTheFrameAndTheSubsystemsFillIt) {
  // The frame's fillers and those of the subsystems that own their
  // commands are the program's; a row marked built has its procedure, a
  // row marked unbuilt has none.
  Spelling::testing::NullSpellingFrame spellingFrame;
  Spelling::testing::NullSpellingDocuments spellingDocuments;
  Spelling::AddSpellingCommands(frame->Dispatcher().Registry(), fakes.spelling, spellingFrame,
                                spellingDocuments);
  WPModule::AddPredictionCommands(frame->Dispatcher().Registry(), fakes.prediction);
  Extraction::NullFrameExtraction extraction;
  Extraction::NullExtractionCommandFrame extractionFrame;
  Extraction::AddExtractionCommands(frame->Dispatcher().Registry(), extraction, extractionFrame);
  Highlight::NullHighlightCommandDocuments highlightDocuments;
  Highlight::AddHighlightCommands(frame->Dispatcher().Registry(), fakes.highlights,
                                  highlightDocuments);
  zones::testing::NullFrameZones zoneEditors;
  zones::testing::NullZoneCommandDocuments zoneDocuments;
  zones::AddZoneCommands(frame->Dispatcher().Registry(), zoneEditors, zoneDocuments);
  underlying::testing::NullFrameUnderlyingText underlyingText;
  underlying::AddUnderlyingCommands(frame->Dispatcher().Registry(), underlyingText);
  SoundModule::testing::NullFrameVoiceNotes voiceNotes;
  SoundModule::testing::NullVoiceNoteCommandPorts voiceNotePorts;
  SoundModule::AddVoiceNoteCommands(frame->Dispatcher().Registry(), voiceNotes, voiceNotePorts);
  pageview::testing::NullFrameMagnifier magnifier;
  pageview::testing::NullMagnifierCommandFrame magnifierFrame;
  pageview::AddMagnifierCommands(frame->Dispatcher().Registry(), magnifier, magnifierFrame);
  pageview::testing::NullPageCommandDocuments pageDocuments;
  pageview::testing::NullPageCommandFrame pageFrame;
  pageview::AddPageViewCommands(frame->Dispatcher().Registry(), fakes.view, pageDocuments, pageFrame);
  docwindow::testing::NullDocumentCommandPorts documentPorts;
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments table{docPorts, "", ""};
  docwindow::AddDocumentCommands(frame->Dispatcher().Registry(), *table, fakes.documents,
                                 documentPorts);
  DocProps::NullFrameDocProps docProps;
  DocProps::NullDocPropsCommandFrame docPropsFrame;
  DocProps::AddDocPropsCommands(frame->Dispatcher().Registry(), docProps, docPropsFrame);
  TextBoxModule::NullFrameSearch search;
  TextBoxModule::NullSearchCommandPorts searchPorts;
  TextBoxModule::AddSearchCommands(frame->Dispatcher().Registry(), search, searchPorts);
  TextBoxModule::NullParagraphCommandPorts paragraphPorts;
  TextBoxModule::AddParagraphCommands(frame->Dispatcher().Registry(), paragraphPorts);
  Toolbars::testing::NullToolbarsFace toolbars;
  Toolbars::AddToolbarCommands(frame->Dispatcher().Registry(), toolbars);
  fileFormats::testing::NullFrameFormats formats;
  fileFormats::testing::NullFormatCommandDocuments formatDocuments;
  fileFormats::AddFormatCommands(frame->Dispatcher().Registry(), formats, formatDocuments);
  Options::testing::NullFrameOptions options;
  Options::testing::NullOptionsCommandPorts optionsPorts;
  Options::AddOptionsCommands(frame->Dispatcher().Registry(), options, optionsPorts);
  audioexport::testing::NullFrameAudio audio;
  audioexport::testing::NullAudioCommandPorts audioPorts;
  audioexport::AddAudioCommands(frame->Dispatcher().Registry(), audio, audioPorts);
  wordreftest::NullWordRefCommandPorts wordRefPorts;
  LexicalModule::AddWordRefCommands(frame->Dispatcher().Registry(), fakes.wordRef, wordRefPorts);
  Vocabulary::testing::NullFrameVocabulary vocabulary;
  Vocabulary::AddVocabularyCommands(frame->Dispatcher().Registry(), vocabulary);
  Notes::testing::NullFrameNotes notes;
  Notes::testing::NullNoteCommandPorts notePorts;
  Notes::AddNoteCommands(frame->Dispatcher().Registry(), notes, notePorts);
  captureModule::testing::NullFrameScanning scanning;
  captureModule::testing::NullScanCommandDocuments scanDocuments;
  captureModule::AddScanCommands(frame->Dispatcher().Registry(), scanning, scanDocuments,
                                 fakes.modes);
  Online::testing::NullOnlineCommandPorts onlinePorts;
  Online::AddOnlineCommands(frame->Dispatcher().Registry(), fakes.online, onlinePorts);
  NetworkModule::testing::NullFrameNetwork network;
  NetworkModule::testing::NullMailCommandPorts mailPorts;
  NetworkModule::AddNetworkCommands(frame->Dispatcher().Registry(), network, mailPorts);
  browserlink::testing::NullFrameWeb web;
  browserlink::testing::NullWebCommandFrame webFrame;
  browserlink::AddWebCommands(frame->Dispatcher().Registry(), web, webFrame);
  Reading::testing::NullReadingCommandPorts readingPorts;
  Reading::AddReadingCommands(frame->Dispatcher().Registry(), fakes.reading, fakes.voices,
                              fakes.languages, readingPorts, fakes.prefs);
  app::LockFeaturesWindow lockFeatures{fakes.modes, fakes.speech};
  modes_test::NullLockCommandPorts lockPorts;
  app::AddLockCommands(frame->Dispatcher().Registry(), lockFeatures, lockPorts);
  ReadControls read(*frame);
  std::vector<std::string> wrong;
  for (const auto* rows : {&MenuRows(), &ToolbarRows(), &FamilyRowTable()}) {
    for (const CommandRow& row : *rows) {
      if (!row.target) continue;
      const bool filled = frame->Dispatcher().Find(*row.target) != nullptr;
      if (filled != row.built) wrong.push_back(row.key + " -> " + row.target->Name());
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
  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  speech.said.clear();
  frame->toggles[4]->Click();
  app::FeatureLocks.CustomizableToolbarsEnabled = true;
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_TRUE(speech.said.empty());
}

TEST_F(FrameCommandTest, HoldersOpenTheirCollapsedBarOrThePopup) {
  zt::forms::PopupScript popups;
  popups.OnPopUp([](zt::forms::Menu&) {});
  popups.OnPopUp([](zt::forms::Menu&) {});
  Bars.buttonBarOneVisible = false;
  frame->pctTB0Small.MouseUp(1);
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  frame->pctTB0Small.MouseUp(1);  // a shown bar stays
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  Bars.comboBarTwoVisible = false;
  frame->fraHideTB3.MouseUp(2);
  EXPECT_FALSE(Bars.comboBarTwoVisible);
  frame->fraHideTB3.MouseUp(1);
  EXPECT_TRUE(Bars.comboBarTwoVisible);
  frame->pctTB1Large.MouseUp(2);
  frame->pctTB3.MouseUp(2);
  frame->pctTB2.MouseUp(1);  // the left button opens nothing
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
    Toolbars::AddToolbarCommands(frame->Dispatcher().Registry(), toolbars);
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
