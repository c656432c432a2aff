// Zandrel Tessaly - GPL-3.0-or-later
// The command sets' conditions and check marks as the whole program
// answers them: the facts come from the parts that own them.
#include <gtest/gtest.h>

#include "app/program/tests/wholeprogram.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

TEST(CommandStates, SilentReadingShowsItsCheckMarkWhileItIsOn) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    EXPECT_FALSE(run.Checked("mnuSilentReading"));
    run.Menu("mnuSilentReading");
    EXPECT_TRUE(run.Checked("mnuSilentReading"));
    run.Menu("mnuSilentReading");
    EXPECT_FALSE(run.Checked("mnuSilentReading"));
  });
}

}  // namespace
