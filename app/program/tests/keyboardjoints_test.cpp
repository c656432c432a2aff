// Zandrel Tessaly - GPL-3.0-or-later
// Where the keyboard goes in the whole program: the windows that float
// beside a document (the Tip of the Day, the spoken-word magnifier, the
// word prediction window) leave the student's keys where the student
// types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/highlights/highlightports.h"
#include "app/highlights/highlightsface.h"
#include "app/pageview/viewermodule.h"
#include "app/prediction/predictionface.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/forms/framewindow.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;
namespace user = zt::forms::user;

// The text box of a document window has the keyboard focus: the control
// that has it, in the main window the document windows stand in.
std::string FocusOnText(ATX45Lib::ATX45& box, ProgramRun& run) {
  box.SetFocus();
  run.Settle();
  return user::FocusedControl();
}

// The tip is read, not written in: letters typed there do not go in, Esc
// closes it, and it closes without asking to save anything.
TEST(KeyboardJoints, TheTipOfTheDayTakesNoLettersAndEscClosesItWithoutAQuestion) {
  InWholeProgram([](ProgramRun& run) {
    run.Menu("mnuTipOfTheDay");
    const int16_t tip = run.Documents().ActiveDocTag();
    ASSERT_GT(tip, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), tip);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.Documents().Doc(tip)->FormFileIsTipFile);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    const std::string shown = box.Text();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(FocusOnText(box, run).rfind("frmMDI.", 0), 0u);
    user::TypeAtFocus("xyz");
    run.Settle();
    EXPECT_EQ(box.Text(), shown);
    EXPECT_FALSE(run.Documents().Doc(tip)->IsDirty());

    user::PressKeyAtFocus(27);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(tip); }));
    EXPECT_TRUE(run.Script().Messages().empty()) << run.Script().Messages().front().text;
  });
}

// A tip marked by the spelling checker is no changed document either.
TEST(KeyboardJoints, AChangedTipClosesWithoutAQuestion) {
  InWholeProgram([](ProgramRun& run) {
    run.Menu("mnuTipOfTheDay");
    const int16_t tip = run.Documents().ActiveDocTag();
    ASSERT_GT(tip, 0);
    run.Documents().Doc(tip)->MarkDirty();  // what a mark of spell-as-you-type did
    run.Script().AnswerMessage(7);          // No, if it is asked
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(tip); }));
    EXPECT_TRUE(run.Script().Messages().empty()) << run.Script().Messages().front().text;
  });
}

// F3 starts reading while the magnifier is up: the magnifier shows the
// word and leaves the keys to the document.
TEST(KeyboardJoints, TheSpokenWordMagnifierLeavesTheKeysToTheDocument) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea."));
    ASSERT_GT(doc, 0);
    const std::string typing = FocusOnText(docwindow::Window(run.Documents(), doc)->Text().TextBox(), run);
    ASSERT_EQ(typing.rfind("frmMDI.", 0), 0u) << typing;
    run.Menu("mnuViewMagnifySpokenWord");
    ASSERT_TRUE(run.Checked("mnuViewMagnifySpokenWord"));
    run.Settle();
    // On the desktop the magnifier takes no focus; a key that reaches it
    // all the same is the main window's.
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    ASSERT_FALSE(reading.IsReading());
    user::PressKeyInWindow("frmHighlightDisplay", 114);  // F3
    run.Settle();
    EXPECT_TRUE(reading.IsReading());
  });
}

// Esc in a document lets the highlighter pen go.
TEST(KeyboardJoints, EscInTheDocumentPutsTheHighlighterPenDown) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea."));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    FocusOnText(box, run);
    Highlight::FrameHighlights& highlights = *run.Frame().Ports().highlights;
    run.Menu("mnuHighlightYellow");
    ASSERT_TRUE(highlights.HighlighterActive());
    user::PressKeyAtFocus(27);
    run.Settle();
    EXPECT_FALSE(highlights.HighlighterActive());
    EXPECT_FALSE(run.Checked("mnuHighlightYellow"));
  });
}

// With a pen in the hand, the words selected with Shift and the arrow
// keys are highlighted as Shift is let go.
TEST(KeyboardJoints, AShiftSelectionIsHighlightedWithThePenInTheHand) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea."));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    FocusOnText(box, run);
    run.Menu("mnuHighlightYellow");
    run.SelectActiveText(0, 6);  // "Rivers"
    user::PressKeyAtFocus(16, 1);
    run.Settle();
    const auto yellow = static_cast<int32_t>(viewerModule::ColorNumberToRGB(Highlight::colour::kYellow));
    box.SetSelStart(1);
    box.SetSelLength(3);
    EXPECT_EQ(box.FontBackColor(), yellow);
    box.SetSelStart(8);
    box.SetSelLength(3);
    EXPECT_NE(box.FontBackColor(), yellow);
  });
}

// Word prediction offers its words beside the text the student types in:
// switched on, its window shows and the letters typed go on into the text.
TEST(KeyboardJoints, WordPredictionLeavesTheKeysInTheText) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi The cat sat}"));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    box.SetSelStart(box.TextLength());
    box.SetSelLength(0);
    const std::string typing = FocusOnText(box, run);
    ASSERT_EQ(typing.rfind("frmMDI.", 0), 0u) << typing;
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(run.Checked("mnuWordPrediction"));
    run.Settle();
    EXPECT_EQ(user::FocusedControl(), typing);
    user::TypeAtFocus(" on");
    run.Settle();
    EXPECT_EQ(box.Text().rfind("The cat sat on", 0), 0u) << box.Text();
  });
}

// Whether a window of that form name shows on the screen.
bool Shows(const std::string& form) {
  const std::vector<std::string> shown = user::ShownWindows();
  return std::any_of(shown.begin(), shown.end(),
                     [&](const std::string& w) { return w.rfind(form + " ", 0) == 0 || w == form; });
}

// Minimising the program takes the Replace dialog and the magnifier out of
// sight with it, and restoring it brings them back: both stayed on the
// desktop over the other programs.
TEST(KeyboardJoints, TheReplaceDialogAndTheMagnifierAreMinimisedAndRestoredWithTheProgram) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.")), 0);
    run.Menu("mnuViewMagnifySpokenWord");
    run.Menu("mnuReplace");
    run.Settle();
    ASSERT_TRUE(Shows("frmReplace")) << ::testing::PrintToString(user::ShownWindows());
    ASSERT_TRUE(Shows("frmHighlightDisplay"));
    zt::forms::SetWindowState(run.Frame(), zt::forms::WindowState::Minimized);
    run.Settle();
    EXPECT_FALSE(Shows("frmReplace")) << ::testing::PrintToString(user::ShownWindows());
    EXPECT_FALSE(Shows("frmHighlightDisplay"));
    zt::forms::SetWindowState(run.Frame(), zt::forms::WindowState::Maximized);
    run.Settle();
    EXPECT_TRUE(Shows("frmReplace")) << ::testing::PrintToString(user::ShownWindows());
    EXPECT_TRUE(Shows("frmHighlightDisplay"));
  });
}

// Replace takes the place of the find bar: the bar goes and the find and
// replace dialog opens over the active document.
TEST(KeyboardJoints, ReplaceHidesTheFindBarAndOpensItsDialog) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Poem.txt", "Roses are red.")), 0);
    run.Menu("mnuSearch");
    ASSERT_TRUE(run.Frame().FindBarVisible());
    run.Menu("mnuReplace");
    run.Settle();
    EXPECT_FALSE(run.Frame().FindBarVisible());
    EXPECT_TRUE(Shows("frmReplace")) << ::testing::PrintToString(user::ShownWindows());
  });
}

}  // namespace
