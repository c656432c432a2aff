// Zandrel Tessaly - GPL-3.0-or-later
// The modes' joints as the whole program answers them: the facts the
// command sets read of the windows, the notes and the reading settings,
// the keys the keyboard layer leaves to another window, the frame's page
// thumbnail pane and the hidden host's caret timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/core/language.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/core/startup.h"
#include "app/frame/frameports.h"
#include "app/frame/combobars.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/featurelocks.h"
#include "app/modes/frmlockfeatures.h"
#include "app/modes/frmtesttakingpassword.h"
#include "app/prediction/predictionface.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/appbar/appbarwindow.h"
#include "outside/prefs/preferencefile.h"
#include "outside/richtext/atx45.h"
#include "platform/core/text.h"
#include "platform/forms/containers.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/timer.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

constexpr const char* kModeEssay = "{\\rtf1\\ansi Rivers carry water to the sea.}";

int16_t ModeActiveDoc(ProgramRun& run) { return run.Frame().Ports().documents.ActiveDocTag(); }

// A page image, once its recognition is done (its notes can be added).
int16_t OpenModePage(ProgramRun& run) {
  const std::string path = run.Home() + "/Page.tif";
  zt::ocr::testing::WriteTiff(path, 640, 480);
  const int16_t doc = run.Open(path);
  if (doc > 0 && !run.WaitUntil([&] { return run.Offered("mnuNote"); })) return 0;
  return doc;
}

// A help page is a web page: what would save it or undo in it is not
// offered.
TEST(ModeJoints, AHelpPageOffersNeitherSaveAsNorUndo) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", kModeEssay)), 0);
    ASSERT_TRUE(run.Offered("mnuSaveAs"));
    run.Menu("mnuHelpTutorial");
    docwindow::FrameDocuments& docs = run.Frame().Ports().documents;
    ASSERT_TRUE(run.WaitUntil([&] { return docs.IsDisplayingWebPage(ModeActiveDoc(run)); }));
    EXPECT_FALSE(run.Offered("mnuSaveAs"));
    EXPECT_FALSE(run.Offered("mnuUndo"));
  });
}

// While a sticky note of the page is selected, the commands that would
// add a note or a bookmark at the page's selection are not offered.
TEST(ModeJoints, ASelectedStickyNoteTakesTheNoteAndBookmarkCommands) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = OpenModePage(run);
    ASSERT_GT(doc, 0);
    ASSERT_TRUE(run.Offered("mnuBookmarks"));
    run.Menu("mnuStickyNote");
    // The click on the page that places it.
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, 120, 120);
    run.Settle();
    ASSERT_TRUE(w->Notes().StickyOrTextNoteIsSelected());
    EXPECT_FALSE(run.Offered("mnuNote"));
    EXPECT_FALSE(run.Offered("mnuBookmarks"));
  });
}

// The silent and audible buttons take turns as Silent Reading goes on and
// off.
TEST(ModeJoints, TheSilentAndAudibleButtonsSwapWithSilentReading) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", kModeEssay)), 0);
    ASSERT_TRUE(run.ButtonShown("tlbAudibleReading"));
    EXPECT_FALSE(run.ButtonShown("tlbSilentReading"));
    run.Menu("mnuSilentReading");
    EXPECT_TRUE(run.ButtonShown("tlbSilentReading"));
    EXPECT_FALSE(run.ButtonShown("tlbAudibleReading"));
    run.Toolbar("tlbSilentReading");
    EXPECT_TRUE(run.ButtonShown("tlbAudibleReading"));
    EXPECT_FALSE(run.ButtonShown("tlbSilentReading"));
  });
}

// Page Thumbnail shows the pane, and the next click hides it again.
TEST(ModeJoints, PageThumbnailShowsAndHidesThePane) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(OpenModePage(run), 0);
    mainframe::frmMDI& frame = run.Frame();
    const bool before = run.Checked("mnuPageThumbnail");
    EXPECT_EQ(frame.pctThumbHolder.Visible(), before);
    run.Menu("mnuPageThumbnail");
    EXPECT_EQ(run.Checked("mnuPageThumbnail"), !before);
    EXPECT_EQ(frame.pctThumbHolder.Visible(), !before);
    run.Menu("mnuPageThumbnail");
    EXPECT_EQ(run.Checked("mnuPageThumbnail"), before);
    EXPECT_EQ(frame.pctThumbHolder.Visible(), before);
  });
}

// A command on the document puts a chosen pen down first; the pens and
// Copy leave it in the hand.
TEST(ModeJoints, ACommandOnTheDocumentPutsTheChosenPenDown) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", kModeEssay)), 0);
    Highlight::FrameHighlights& highlights = *run.Frame().Ports().highlights;
    for (const char* command : {"mnuCascade", "mnuLineSpacingDouble", "mnuSelectAll"}) {
      run.Menu("mnuHighlightYellow");
      ASSERT_TRUE(highlights.HighlighterActive()) << command;
      run.Menu("mnuCopy");
      EXPECT_TRUE(highlights.HighlighterActive()) << command;
      run.Menu(command);
      EXPECT_FALSE(highlights.HighlighterActive()) << command;
    }
  });
}

// The word prediction window keeps its keys: Esc there leaves the
// highlighter of the document alone.
TEST(ModeJoints, EscInThePredictionWindowLeavesTheDocumentsHighlighter) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", kModeEssay));
    ASSERT_GT(doc, 0);
    WPModule::FramePrediction& prediction = *run.Frame().Ports().prediction;
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(prediction.WordPredictionOn());
    // Ctrl+` in the text takes the focus to the prediction window.
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    zt::forms::user::PressKey(*w, 192, 2);
    run.Settle();
    ASSERT_TRUE(prediction.PredictionWindowHasFocus());
    Highlight::FrameHighlights& highlights = *run.Frame().Ports().highlights;
    run.Menu("mnuHighlightYellow");
    ASSERT_TRUE(highlights.HighlighterActive());
    ASSERT_TRUE(prediction.PredictionWindowHasFocus());
    zt::forms::user::PressKeyAtFocus(27);
    run.Settle();
    EXPECT_TRUE(highlights.HighlighterActive());
  });
}

// Ctrl+B puts bold on the selected words of a text and takes it off again.
TEST(ModeJoints, CtrlBTurnsBoldOnAndOffInAText) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", kModeEssay));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    box.SetSelStart(0);
    box.SetSelLength(6);
    ASSERT_EQ(box.FontBold(), ATX45Lib::kFalse);
    for (int32_t want : {ATX45Lib::kTrue, ATX45Lib::kFalse}) {
      zt::forms::user::PressKey(*w, 'B', 2);
      run.Settle();
      EXPECT_EQ(box.FontBold(), want);
    }
  });
}

// The caret of an empty selection stops blinking with its window, and
// the log is told of nothing amiss.
TEST(ModeJoints, TheCaretTimerStopsQuietlyWhenTheLastDocumentCloses) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(OpenModePage(run), 0);
    frmInvisibleControls* hidden = run.Frame().InvisibleControls();
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] { return hidden->tmrCursor.Enabled(); }));
    for (int i = 0; i < 4; ++i) run.Script().AnswerMessage(7);  // nothing is kept
    run.Menu("mnuCloseAll");
    ASSERT_EQ(ModeActiveDoc(run), 0);
    ASSERT_TRUE(run.WaitUntil([&] { return !hidden->tmrCursor.Enabled(); }));
    for (const std::string& line : run.LogLines())
      EXPECT_EQ(line.find("tmrcursor_Timer"), std::string::npos) << line;
  });
}

// The dictionary locked for a test: its key does nothing to the text
// (Ctrl+D is Definition's, and deleted the selected word in the box), and
// Look Up Word I Type is locked with it.
TEST(ModeJoints, TheLockedDictionarysKeysAndLookUpDoNothing) {
  program::testing::ProgramStart start;
  start.beforeStart = [] {
    varModule::SaveRegistrySetting(varModule::SettingsKey("TestTaking"), "DictionaryEnabled", "False");
  };
  InWholeProgram(
      [](ProgramRun& run) {
        ASSERT_FALSE(app::FeatureLocks.DictionaryEnabled);
        const int16_t doc = run.Open(run.Write("Essay.rtf", kModeEssay));
        ASSERT_GT(doc, 0);
        frmChildDoc* w = docwindow::Window(run.Documents(), doc);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(run.Offered("mnuGetDefinition"));
        EXPECT_FALSE(run.Offered("mnuSpecificLexical"));
        ATX45Lib::ATX45& box = w->Text().TextBox();
        box.SetFocus();
        run.SelectActiveText(0, 6);
        const std::string before = box.Text();
        zt::forms::user::PressKeyAtFocus('D', 2);
        zt::forms::user::PressKeyAtFocus('K', 2);
        run.Settle();
        EXPECT_EQ(box.Text(), before);
      },
      start);
}

// The teacher's error boxes stand over the window they answer: over the
// main window they raised it above the Lock Features and Create Password
// windows, which vanished behind it.  A box says what the lock has.
TEST(ModeJoints, TheLockWindowsBoxesStandOverThemAndTheBoxShowsTheLockKept) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    zt::forms::DialogScript& script = run.Script();
    script.OnModal([&](zt::forms::Form& f) {
      auto& w = dynamic_cast<frmLockFeatures&>(f);
      user::Press(w.chkTestTakingPassword);  // protection on: a new password
      user::Press(w.cmdOptionsApply);
      // Reading is allowed; picking "Enabled" again with a wrong password
      // leaves it shown as allowed, and "Disabled" with a wrong one too.
      w.ShowTab(1);
      zt::forms::ComboBox& reading = w.Combo("comboReadingEnabled");
      ASSERT_EQ(reading.ListIndex(), 1);
      user::Choose(reading, 1);
      EXPECT_EQ(reading.ListIndex(), 1);
      user::Choose(reading, 0);
      EXPECT_EQ(reading.ListIndex(), 1);
      user::Press(w.cmdOptionsCancel);
    });
    script.OnModal([](zt::forms::Form& f) {
      auto& p = dynamic_cast<frmTestTakingPassword&>(f);
      user::Type(p.txtPassword, "Exam");
      user::Focus(p.txtConfirm);
      user::Type(p.txtConfirm, "Exim");
      user::PressKey(p, 13);  // the boxes do not match
      user::Type(p.txtPassword, "Exam");
      user::Focus(p.txtConfirm);
      user::Type(p.txtConfirm, "Exam");
      user::PressKey(p, 13);
    });
    for (int i = 0; i < 2; ++i) {
      script.OnModal([](zt::forms::Form& f) {
        auto& p = dynamic_cast<frmTestTakingPassword&>(f);
        user::Type(p.txtPassword, "wrong");
        user::PressKey(p, 13);
      });
    }
    run.Menu("mnuMachineOptions");
    EXPECT_TRUE(app::FeatureLocks.ReadingEnabled);
    std::vector<std::string> boxes;
    for (const zt::forms::ShownMessage& m : script.Messages())
      boxes.push_back(m.ownerName + ": " + zt::text::ReplaceAll(m.text, "\r", " "));
    EXPECT_EQ(script.ModalForms(),
              (std::vector<std::string>{"frmLockFeatures", "frmTestTakingPassword",
                                        "frmTestTakingPassword", "frmTestTakingPassword"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "frmTestTakingPassword: Confirmation doesn't match password, please "
                         "re-enter the password.",
                         "frmLockFeatures: Invalid password entered!",
                         "frmLockFeatures: Invalid password entered!"}));
  });
}

// What the command sets ask of the parts beside them reaches those parts:
// Enable Editing off protects a text's box and on frees it again; Edit
// Underlying Text says so on the status bar, and its end clears the bar.
TEST(ModeJoints, TheCommandSetsReachTheTextBoxAndTheStatusBar) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.EnableEditingDefault = true;
    const int16_t text = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.\n"));
    ASSERT_GT(text, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), text)->Text().TextBox();
    ASSERT_EQ(box.WriteProtect(), ATX45Lib::kEditable);
    run.Menu("mnuEnableEditing");
    ASSERT_FALSE(run.Checked("mnuEnableEditing"));
    EXPECT_EQ(box.WriteProtect(), ATX45Lib::kReadOnly);
    run.Menu("mnuEnableEditing");
    ASSERT_TRUE(run.Checked("mnuEnableEditing"));
    EXPECT_EQ(box.WriteProtect(), ATX45Lib::kEditable);

    const auto rendered = zt::ocr::testing::RenderTextPage(run.Home() + "/page.png", {"Rivers carry water"});
    const int16_t page = run.Open(rendered.path);
    ASSERT_GT(page, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), page);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Script().AnswerMessage(6);  // edit the text of a page that was never zone-edited
    run.Menu("mnuEditUnderlyingText");
    ASSERT_TRUE(run.Checked("mnuEditUnderlyingText"));
    EXPECT_EQ(run.Frame().StatusText(), "Edit Underlying Text mode");
    run.Menu("mnuEditUnderlyingText");
    ASSERT_FALSE(run.Checked("mnuEditUnderlyingText"));
    EXPECT_EQ(run.Frame().StatusText(), "");
  });
}

// A user preference as the program stored it.
std::string StoredPreference(ProgramRun& run, const char* group, const char* name) {
  zt::prefs::PreferenceFile::ForgetCache();
  zt::prefs::PreferenceFile file;
  file.FileName(run.Frame().Ports().prefs.FindPrefFile());
  return file.GetValue(group, name, "<missing>");
}

// A language picked from the Language menu becomes the reading language
// the voices read in, and the user's preference.
TEST(ModeJoints, TheLanguageMenuChangesTheReadingLanguage) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_FALSE(Language::SamePrimaryLanguage(app::Settings.ReadingLanguage_v8, 7));
    run.Menu("mnuLangChoice7");
    EXPECT_EQ(app::Settings.ReadingLanguage_v8, 1031);
    EXPECT_EQ(StoredPreference(run, "Speech", "ReadingLanguage_v8"), "1031");
  });
}

// With the scanning language following the reading language, the language
// menu moves it too, and the user's preferences keep it, whether or not
// the recognition's control was made yet.
TEST(ModeJoints, TheLanguageMenuMovesTheScanningLanguage) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.ScanLanguageFollowsReadingLanguage = true;
    ASSERT_EQ(app::ScanLanguageName, "English");
    run.Menu("mnuLangChoice7");
    EXPECT_EQ(app::ScanLanguageName, "German");
    EXPECT_EQ(StoredPreference(run, "Scan", "ScanLanguageName"), "German");
  });
}

// Lock Features' Writing tab turning Spell Check As You Type off (and on)
// switches the check off (and on) in the user's preferences.
TEST(ModeJoints, LockFeaturesSwitchesSpellCheckAsYouType) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    for (const bool on : {false, true}) {
      run.Script().OnModal([on](zt::forms::Form& f) {
        auto& w = dynamic_cast<frmLockFeatures&>(f);
        w.ShowTab(2);
        user::Choose(w.Combo("comboAutoSpell"), on ? 1 : 0);
        user::Press(w.cmdOptionsOK);
      });
      run.Menu("mnuMachineOptions");
      EXPECT_EQ(app::FeatureLocks.AutoSpellEnabled, on);
      EXPECT_EQ(StoredPreference(run, "SpellCheck", "AutoSpellCheck"), on ? "True" : "False");
    }
  });
}

// The speed buttons beside the words-per-minute box move the floating app
// bar's speed with it.
TEST(ModeJoints, TheSpeedButtonsMoveTheAppBarsSpeed) {
  InWholeProgram([](ProgramRun& run) {
    mainframe::ComboBars& bars = *run.Frame().Combos();
    zt::forms::TextBox& wpm = *bars.Bar(0).txtWPM;
    for (zt::forms::CommandButton* button : {bars.Bar(0).spnWPMUp, bars.Bar(0).spnWPMDown}) {
      const std::string before = wpm.Text();
      zt::forms::user::Press(*button);
      run.Settle();
      ASSERT_NE(wpm.Text(), before);
      EXPECT_EQ(std::to_string(run.AppBar().Speed()), wpm.Text());
    }
  });
}

}  // namespace
