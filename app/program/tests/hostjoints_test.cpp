// Zandrel Tessaly - GPL-3.0-or-later
// The hidden host form's window watch, hints and read as the whole
// program answers them: its requests reach the floating windows, the
// voices and reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "app/modes/featurelocks.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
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

// The hidden host's read (the app bar's Read button) starts reading the
// active document, unless the teacher has locked reading.
TEST(HostJoints, TheHostsReadStartsReadingUnlessReadingIsLocked) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.\n")), 0);
    frmInvisibleControls* host = run.Frame().InvisibleControls();
    ASSERT_NE(host, nullptr);
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    app::FeatureLocks.ReadingEnabled = false;
    host->ReadEvent();
    run.Settle();
    EXPECT_FALSE(reading.IsReading());
    app::FeatureLocks.ReadingEnabled = true;
    host->ReadEvent();
    run.Settle();
    EXPECT_TRUE(reading.IsReading());
    reading.StopReading();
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
