// Zandrel Tessaly - GPL-3.0-or-later
// Select All in the whole program: what it selects in the active window,
// as the user sees it.
#include <gtest/gtest.h>

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/docstore/tests/docdump.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A text's whole text, and every word of a recognised page, selected where
// the user sees them; Copy is offered for the selection.  A page without
// words keeps its empty selection, and Copy stays off.
TEST(SelectAllJoints, SelectAllSelectsTheWholeTextOrEveryWordOfThePage) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t text = run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}"));
    ASSERT_GT(text, 0);
    run.Menu("mnuSelectAll");
    EXPECT_EQ(run.ActiveTextSelStart(), 0);
    EXPECT_EQ(run.ActiveTextSelLength(),
              docwindow::Window(run.Documents(), text)->Text().TextBox().TextLength());
    EXPECT_TRUE(run.Offered("mnuCopy"));

    const auto rendered =
        zt::ocr::testing::RenderTextPage(run.Home() + "/words.png", {"Rivers carry water to the sea."});
    const int16_t page = run.Open(rendered.path);
    ASSERT_GT(page, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), page);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Menu("mnuSelectAll");
    EXPECT_EQ(w.Ports().PageView().SelectStartWord(page), 1);
    EXPECT_EQ(w.Ports().PageView().SelectLength(page), 6);
    EXPECT_GT(w.Data()->Tables().AnnListUbound(app::AnnListKind::kSelection), 0) << "the selection is drawn";
    EXPECT_TRUE(run.Offered("mnuCopy"));

    const int16_t blank = run.Open(run.Write("Blank.tif", zt::docstore::testing::TinyTiff(0)));
    ASSERT_GT(blank, 0);
    frmChildDoc& b = *docwindow::Window(run.Documents(), blank);
    ASSERT_TRUE(run.WaitUntil([&] {
      return b.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    ASSERT_TRUE(run.Offered("mnuSelectAll"));
    run.Menu("mnuSelectAll");
    EXPECT_EQ(b.Ports().PageView().SelectLength(blank), 0);
    EXPECT_FALSE(run.Offered("mnuCopy"));
  });
}

}  // namespace
