// Zandrel Tessaly - GPL-3.0-or-later
// Files that take long to open, as the user meets them in the whole
// program: the window goes on answering while their work runs elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/combobars.h"
#include "app/frame/frmmdi.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/eventloop.h"
#include "platform/forms/buttons.h"
#include "platform/forms/statusbar.h"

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


// A long text is laid out in the passes after File > Open: the open leaves
// the whole text with the caret at the start and the window at the top,
// and once the layout is done the page buttons, the status line and the
// document name the whole text's pages.
TEST(HeavyFiles, ALongTextOpensWhole) {
  InWholeProgram([](ProgramRun& run) {
    std::string story;
    for (int i = 1; i <= 8000; ++i) story += "Line " + std::to_string(i) + " of the story.\r\n";
    const int16_t tag = run.Open(run.Write("Story.txt", story));
    frmChildDoc* w = tag > 0 ? docwindow::Window(run.Documents(), tag) : nullptr;
    ASSERT_NE(w, nullptr);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    ASSERT_TRUE(run.WaitUntil([&] { return box.LaidOut(); }));
    run.Settle();
    EXPECT_EQ(box.Text(), story);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.ScrollVert(), 0);
    const int32_t pages = fileModule::GetNumPages(run.Documents(), tag);
    EXPECT_GT(pages, 100);
    EXPECT_EQ(run.Documents().Doc(tag)->TextPages, pages);
    EXPECT_EQ(run.Frame().Combos()->Bar(0).cmdLastPage->Caption(), std::to_string(pages));
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page 1 of " + std::to_string(pages));
    EXPECT_FALSE(run.Documents().Doc(tag)->IsDirty()) << "opened, not changed";
    // The look the options give a plain text, to its last character.
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    EXPECT_EQ(box.FontName(), app::Settings.FontName);
    EXPECT_EQ(box.FontSize(), app::Settings.FontSize);
  });
}

// The page a text document shows is the page the status line names: the
// next-page button moves the caret to the next page, and the page box and
// the status line follow it.
TEST(HeavyFiles, ATextPageTurnIsNamedOnTheStatusLine) {
  InWholeProgram([](ProgramRun& run) {
    std::string story;
    for (int i = 1; i <= 400; ++i) story += "Line " + std::to_string(i) + " of the story.\r\n";
    const int16_t tag = run.Open(run.Write("Pages.txt", story));
    frmChildDoc* w = tag > 0 ? docwindow::Window(run.Documents(), tag) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] { return w->Text().TextBox().LaidOut(); }));
    run.Settle();
    const std::string pages = std::to_string(fileModule::GetNumPages(run.Documents(), tag));
    ASSERT_GT(std::stoi(pages), 2);
    auto& bar = run.Frame().Combos()->Bar(0);
    bar.spnPageUp->Click();
    run.Settle();
    EXPECT_EQ(bar.txtPage->Text(), "2");
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page 2 of " + pages);
    bar.spnPageDown->Click();
    run.Settle();
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page 1 of " + pages);
    // The student's own caret move to the last line, as the box tells it.
    ATX45Lib::ATX45& box = w->Text().TextBox();
    box.SetSelStart(box.TextLength());
    box.ATXChange(5, box.SelStart(), box.SelStart());
    run.Settle();
    EXPECT_EQ(bar.txtPage->Text(), pages);
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page " + pages + " of " + pages);
  });
}

}  // namespace
