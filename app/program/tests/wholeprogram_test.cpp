// Zandrel Tessaly - GPL-3.0-or-later
// The whole-program run itself: a run that cannot end fails, never hangs.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/program/tests/wholeprogram.h"
#include "platform/forms/dialogscript.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A changed window whose save question the body answers Cancel keeps the
// program past its exit.
void KeepAChangedWindow(ProgramRun& run) {
  const int16_t tag = run.Open(run.Write("Rivers.txt", "Rivers carry water.\n"));
  ASSERT_GT(tag, 0);
  run.Documents().Doc(tag)->MarkDirty();
  run.Script().AnswerMessage(2);
}

TEST(ProgramRuns, AProgramThatStaysAfterItsExitFailsTheRun) {
  EXPECT_NONFATAL_FAILURE(InWholeProgram(KeepAChangedWindow), "the program run failed");
}

}  // namespace
