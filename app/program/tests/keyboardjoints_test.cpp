// Zandrel Tessaly - GPL-3.0-or-later
// Where the keyboard goes in the whole program: the windows that float
// beside a document (the Tip of the Day, the spoken-word magnifier, the
// word prediction window) leave the student's keys where the student
// types.
#include <gtest/gtest.h>

#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/prediction/predictionface.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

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

// F3 starts reading while the magnifier is up: the magnifier shows the
// word and leaves the keys to the document.
TEST(KeyboardJoints, TheSpokenWordMagnifierLeavesTheKeysToTheDocument) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea."));
    ASSERT_GT(doc, 0);
    const std::string typing = FocusOnText(docwindow::Window(run.Documents(), doc)->TextBox(), run);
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

// Word prediction offers its words beside the text the student types in:
// switched on, its window shows and the letters typed go on into the text.
TEST(KeyboardJoints, WordPredictionLeavesTheKeysInTheText) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi The cat sat}"));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->TextBox();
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

}  // namespace
