// Zandrel Tessaly - GPL-3.0-or-later
// The modes' joints as the whole program answers them: the facts the
// command sets read of the windows, the notes and the reading settings,
// the keys the keyboard layer leaves to another window, the frame's page
// thumbnail pane and the hidden host's caret timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "app/highlights/highlightsface.h"
#include "app/prediction/predictionface.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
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
    w->Ports().Highlights().ContinueCreateStickyOrTextOrVoiceNote(doc, 120, 120);
    run.Settle();
    ASSERT_TRUE(w->StickyOrTextNoteIsSelected());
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
    ATX45Lib::ATX45& box = w->TextBox();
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

}  // namespace
