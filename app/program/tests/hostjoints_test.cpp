// Zandrel Tessaly - GPL-3.0-or-later
// The hidden host form's window watch and hints as the whole program
// answers them: its requests reach the floating windows and the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// Whether a window of that form shows (the list names each "form caption").
bool Shown(const std::string& form) {
  const std::vector<std::string> shown = zt::forms::user::ShownWindows();
  return std::any_of(shown.begin(), shown.end(),
                     [&](const std::string& w) { return w.rfind(form + " ", 0) == 0 || w == form; });
}

// Word prediction's window floats over the program only: another program
// in front has it out of the way, and it comes back with the program.
// Nothing answered the window watch before.
TEST(HostJoints, TheFloatingWindowsFollowTheProgramToTheFrontAndAway) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water.\n")), 0);
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(run.Checked("mnuWordPrediction"));
    ASSERT_TRUE(Shown("frmWordPrediction"));
    run.Frame().OnApplicationDeactivate();
    run.Settle();
    EXPECT_FALSE(Shown("frmWordPrediction"));
    run.Frame().OnApplicationActivate();
    run.Settle();
    EXPECT_TRUE(Shown("frmWordPrediction"));
    EXPECT_TRUE(run.Checked("mnuWordPrediction"));
  });
}

// A close that asks whether to save has the question seen: the word
// prediction window goes away and a main window on the task bar comes
// back before it is asked.
TEST(HostJoints, ASaveQuestionPutsPredictionAwayAndBringsTheProgramBack) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water.\n"));
    ASSERT_GT(doc, 0);
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(Shown("frmWordPrediction"));
    run.Documents().Doc(doc)->MarkDirty();
    zt::forms::SetWindowState(run.Frame(), zt::forms::WindowState::Minimized);
    run.Script().AnswerMessage(2);  // Cancel: the window stays
    run.Menu("mnuClose");
    ASSERT_EQ(run.Script().Messages().size(), 1u);
    EXPECT_TRUE(run.Documents().IsOpenDocTag(doc));
    EXPECT_NE(zt::forms::GetWindowState(run.Frame()), zt::forms::WindowState::Minimized);
    run.Settle();
    EXPECT_FALSE(Shown("frmWordPrediction"));
    EXPECT_FALSE(run.Checked("mnuWordPrediction"));
  });
}

}  // namespace
