// Zandrel Tessaly - GPL-3.0-or-later
// Printing's notices in the whole program: where the user sees them.
#include <gtest/gtest.h>

#include <string>

#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The test's account has no printer: the print dialog says so as it loads,
// in a box over the main window (the dialog itself is not up yet).
TEST(PrintJoints, TheNoPrinterNoticeStandsOverTheMainWindow) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    const std::size_t before = run.Script().Messages().size();
    run.Script().OnModal([](zt::forms::Form&) {});  // the print dialog, closed
    run.Menu("mnuPrint");
    ASSERT_GT(run.Script().Messages().size(), before);
    const zt::forms::ShownMessage& shown = run.Script().Messages()[before];
    ASSERT_NE(shown.text.find("No printers are available"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.ownerName, run.Frame().Name());
  });
}

}  // namespace
