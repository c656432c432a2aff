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

TEST(CommandStates, TheReadMenusUnitAndModeCarryTheirCheckMarks) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    run.Menu("mnuReadByLine");
    EXPECT_TRUE(run.Checked("mnuReadByLine"));
    run.Menu("mnuReadByParagraph");
    EXPECT_TRUE(run.Checked("mnuReadByParagraph"));
    EXPECT_FALSE(run.Checked("mnuReadByLine"));
    run.Menu("mnuReadWordbyWord");
    EXPECT_TRUE(run.Checked("mnuReadWordbyWord"));
    EXPECT_FALSE(run.Checked("mnuReadContinuous"));
    run.Menu("mnuReadContinuous");
    EXPECT_TRUE(run.Checked("mnuReadContinuous"));
    EXPECT_FALSE(run.Checked("mnuReadWordbyWord"));
  });
}

}  // namespace
