// Zandrel Tessaly - GPL-3.0-or-later
// Files that take long to open, as the user meets them in the whole
// program: the window goes on answering while their work runs elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/eventloop.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The page is drawn on another thread: File > Open comes back with the
// window made and the page still to come, the window's events run (a call
// posted meanwhile runs before the page is in), and the page then comes.
TEST(HeavyFiles, APdfPageThatTakesLongToDrawLeavesTheWindowAnswering) {
  InWholeProgram([](ProgramRun& run) {
    const std::string pdf = run.Write("Heavy.pdf", zt::ocr::testing::HeavyPdf(12u << 20));
    const int16_t tag = run.Open(pdf);
    ASSERT_GT(tag, 0);
    app::DocModel& doc = *run.Documents().Doc(tag);
    // Being drawn elsewhere, not yet in.
    zt::ocr::Glyphor& control = run.Recognition().Control();
    ASSERT_TRUE(run.WaitUntil([&] {
      return control.PagesWorkedAhead() > 0 || doc.CurrentSection->Pages()->Count() > 0;
    }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 0) << "drawn while the window waited";
    EXPECT_TRUE(run.Recognition().IsDocInFileQueue(tag));
    bool answered = false;
    zt::EventLoop::Ui().Post([&] { answered = true; });
    ASSERT_TRUE(run.WaitUntil([&] { return answered; }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 0);
    EXPECT_TRUE(run.WaitUntil([&] { return !run.Recognition().IsDocInFileQueue(tag); }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 1);
  });
}

}  // namespace
