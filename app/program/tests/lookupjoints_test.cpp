// Zandrel Tessaly - GPL-3.0-or-later
// A look-up's result window and the document it came from, as the whole
// program answers them.
#include <gtest/gtest.h>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/tests/wholeprogram.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

TEST(LookUpJoints, ClosingADefinitionWindowGivesTheFocusBackToItsDocument) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Other.txt", "Mountains are high.")), 0);
    const int16_t rivers = run.Open(run.Write("Rivers.txt", "Rivers carry water to the sea."));
    ASSERT_GT(rivers, 0);
    run.Menu("mnuGetDefinition");
    const int16_t definition = run.Documents().ActiveDocTag();
    ASSERT_NE(definition, rivers);
    ASSERT_TRUE(run.Documents().Doc(definition) &&
                run.Documents().Doc(definition)->IsDictionaryWindow);

    frmChildDoc* w = docwindow::Window(run.Documents(), definition);
    ASSERT_NE(w, nullptr);
    w->Close();  // its close box
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(definition); }));
    run.Settle();
    EXPECT_EQ(run.Documents().ActiveDocTag(), rivers);
  });
}

}  // namespace
