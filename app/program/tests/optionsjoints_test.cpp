// Zandrel Tessaly - GPL-3.0-or-later
// The Options dialog's panes as the whole program takes their changes:
// what the open documents show follows at OK.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/notes/notesface.h"
#include "app/options/colourchoosers.h"
#include "app/options/frmoptions.h"
#include "app/options/imagepanes.h"
#include "app/options/textpane.h"
#include "app/pageview/viewermodule.h"
#include "app/program/tests/wholeprogram.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/lists.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A scanned page, opened and recognised; its window.
frmChildDoc& OpenMarkedPage(ProgramRun& run) {
  const auto page =
      zt::ocr::testing::RenderTextPage(run.Home() + "/Scan.png", {"Rivers carry water to the sea."});
  const int16_t doc = run.Open(page.path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the page did not open");
  if (!run.WaitUntil([&] { return w->Ports().PageView().WordCount(doc) > 0; }))
    throw std::runtime_error("the page was never recognised");
  return *w;
}

int32_t MarkerWidth(const app::AnnotationRef& a) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (a) a->GetImagePosition(left, top, right, bottom);
  return right - left;
}

// Options > Image > Note Marker Size: Small, then OK: the markers already
// on the page are small at once; they kept their size until the page's
// markers were made again.
TEST(OptionsJoints, TheNoteMarkerSizeChangesTheMarkersShown) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenMarkedPage(run);
    const int16_t doc = w.DocTag();
    w.Ports().PageView().SetImageSelection(doc, 3, 1);
    run.Frame().Ports().notes->CreateFootnote(doc, false);
    run.Settle();
    w.Ports().Notes().CloseFootnote(doc);
    app::AnnotationTables& t = w.Data()->Tables();
    ASSERT_EQ(t.GetNumNotes(), 1);
    const int32_t large = MarkerWidth(t.GetNoteObject(1));
    ASSERT_GT(large, 0);

    run.Script().OnModal([](zt::forms::Form& form) {
      auto& options = dynamic_cast<frmOptions&>(form);
      options.ShowTab(Options::kImage);
      auto& pane = options.PaneAs<Options::ImagePane>(Options::kImage);
      ASSERT_EQ(pane.comboAnchorSize.ListIndex(), 0);
      pane.comboAnchorSize.SetListIndex(1);  // Small
      zt::forms::user::Press(options.cmdOptionsOK);
    });
    run.Menu("mnuOptions");
    ASSERT_EQ(run.Script().PendingModalActions(), 0);
    const int32_t small = MarkerWidth(t.GetNoteObject(1));
    EXPECT_GT(small, 0);
    EXPECT_LT(small, large);
  });
}

// Options > Text > OK gives a plain text the stored font over its whole
// text, also with a word selected (only the word took it), and the writing
// row shows the stored font at once.
TEST(OptionsJoints, TheTextPaneGivesAPlainTextTheStoredFontThroughout) {
  InWholeProgram([](ProgramRun& run) {
    mainframe::ComboBars* bars = run.Frame().Combos();
    ASSERT_NE(bars, nullptr);
    for (int copy = 0; copy < 2; ++copy) bars->Bar(copy).comboWritingFont->AddItem("Riverside Sans");
    app::Settings.FontName = "riverside sans";
    const int16_t doc = run.Open(run.Write("Plain.txt", "Rocks are very hard.\r\nThey are old."));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    // The stored size changes once the text is open: the pane gives it.
    app::Settings.FontSize = static_cast<int16_t>(box.FontSize() + 6);
    run.SelectActiveText(15, 4);  // "hard"
    ASSERT_EQ(box.SelText(), "hard");
    ASSERT_NE(box.FontSize(), app::Settings.FontSize);
    run.Script().OnModal([](zt::forms::Form& form) {
      auto& options = dynamic_cast<frmOptions&>(form);
      options.ShowTab(Options::kText);
      zt::forms::user::Press(options.PaneAs<Options::TextPane>(Options::kText).chkBold);
      zt::forms::user::Press(options.cmdOptionsOK);
    });
    run.Menu("mnuOptions");
    ASSERT_EQ(run.Script().PendingModalActions(), 0);
    EXPECT_EQ(box.SelStart(), 15);
    EXPECT_EQ(box.SelLength(), 4);
    for (const int32_t at : {0, 25}) {
      box.SetSelStart(at);
      box.SetSelLength(1);
      EXPECT_EQ(box.FontSize(), app::Settings.FontSize) << at;
      EXPECT_EQ(box.FontBold() != 0, app::Settings.FontBold) << at;
    }
    EXPECT_EQ(bars->Bar(0).comboWritingFont->Text(), "Riverside Sans");
    EXPECT_EQ(bars->Bar(1).comboWritingFont->Text(), "Riverside Sans");
  });
}

// Options > Text > a colour preset and OK: the background button takes the
// text background chosen as its own, so its next click steps on from it.
TEST(OptionsJoints, TheBackgroundButtonStepsOnFromTheTextBackgroundChosen) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Rivers.txt", "Rivers carry water.\n"));
    ASSERT_GT(doc, 0);
    run.Script().OnModal([](zt::forms::Form& form) {
      auto& options = dynamic_cast<frmOptions&>(form);
      options.ShowTab(Options::kText);
      auto* preset = dynamic_cast<zt::forms::CommandButton*>(options.FindControl("cmdMask1Colors"));
      ASSERT_NE(preset, nullptr);
      zt::forms::user::Press(*preset);  // grey text background, colour 7
      zt::forms::user::Press(options.cmdOptionsOK);
    });
    run.Menu("mnuOptions");
    ASSERT_EQ(run.Script().PendingModalActions(), 0);
    ASSERT_EQ(app::Settings.BackgroundColorNumber, 7);
    run.Toolbar("tlbBackColor");
    EXPECT_EQ(app::Settings.BackgroundColorNumber, 8);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text().TextBox().BackColor(), static_cast<int32_t>(viewerModule::ColorNumberToRGB(8)));
  });
}

// OK with the text the colour of its background asks first; Cancel there
// goes back to the dialog with the changes still in it, where the dialog
// closed and every change of every pane was dropped.
TEST(OptionsJoints, CancellingTheUnreadableColoursQuestionOfOkKeepsTheDialogAndItsChanges) {
  InWholeProgram([](ProgramRun& run) {
    bool stayed = false, applyLit = false;
    run.Script().OnModal([&](zt::forms::Form& form) {
      auto& options = dynamic_cast<frmOptions&>(form);
      options.ShowTab(Options::kText);
      auto& pane = options.PaneAs<Options::TextPane>(Options::kText);
      Options::SetReducedComboColor(pane.icTextColor, 15);  // white on white
      run.Script().AnswerMessage(2);                        // Cancel
      zt::forms::user::Press(options.cmdOptionsOK);
      stayed = options.Loaded();
      applyLit = options.cmdOptionsApply.Enabled();
      zt::forms::user::Press(options.cmdOptionsCancel);
    });
    run.Menu("mnuOptions");
    ASSERT_EQ(run.Script().PendingModalActions(), 0);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(applyLit);
    EXPECT_EQ(app::Settings.TextColorNumber, 0);
  });
}

}  // namespace
