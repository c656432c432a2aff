// Zandrel Tessaly - GPL-3.0-or-later
// Writing as the user meets it in the whole program: the Word Prediction
// key over a text shows the prediction window and takes it away again
// with as many word boxes as the machine allows, a
// correction the spell check makes in the underlying-text edit mode
// reaches the page's recognised words when the mode saves, the Edit
// menu's paragraph formats change the text and show in the writing row,
// the text caret's width follows the font and overtype, and the writing
// row shows a text's font whatever the letter case of its name, and
// lines typed at the end of a plain text keep its writing font.

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/documents/wordlayer/virlayer.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frmmdi.h"
#include "app/prediction/predictionface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/frmrankspell.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;
namespace user = zt::forms::user;

// The prediction window is on the screen ("name caption").
bool PredictionWindowShown() {
  const std::vector<std::string> shown = user::ShownWindows();
  return std::any_of(shown.begin(), shown.end(),
                     [](const std::string& w) { return w.rfind("frmWordPrediction ", 0) == 0; });
}

// The recognised words of the window's shown page.
std::vector<std::string> RecognisedWords(frmChildDoc& w) {
  std::vector<std::string> words;
  const auto page = w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage);
  if (!page) return words;
  for (int32_t i = 1; i <= w.Ports().Ocr().Layer().VirGetNumWords(w.DocTag(), page); ++i)
    words.push_back(w.Ports().Ocr().Layer().VirGetWordN(w.DocTag(), page, i).Text);
  return words;
}

bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(WritingJoints, TheWordPredictionKeyShowsThePredictionWindowOverAText) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi The cat sat on th}")), 0);
    ASSERT_TRUE(run.Offered("mnuWordPrediction"));
    run.Toolbar("tlbWordPrediction");
    EXPECT_TRUE(run.Checked("mnuWordPrediction"));
    EXPECT_TRUE(PredictionWindowShown()) << ::testing::PrintToString(user::ShownWindows());
    run.Menu("mnuWordPrediction");
    EXPECT_FALSE(run.Checked("mnuWordPrediction"));
    EXPECT_FALSE(PredictionWindowShown()) << ::testing::PrintToString(user::ShownWindows());
  });
}

// The machine's limit on predictions builds that many word boxes: Up from
// the first box reaches the last of them.
TEST(WritingJoints, ThePredictionWindowBuildsTheMachinesNumberOfWordBoxes) {
  program::testing::ProgramStart start;
  start.beforeStart = [] {
    zt::registry::RegistryControl::Reset();
    varModule::SaveRegistrySetting(varModule::SettingsKey("StudySkills"), "WPMaxChoices", "5");
  };
  InWholeProgram(
      [](ProgramRun& run) {
        const int16_t doc = run.Open(run.Write("Art.txt", "Paint on"));
        ASSERT_GT(doc, 0);
        frmChildDoc* w = docwindow::Window(run.Documents(), doc);
        ASSERT_NE(w, nullptr);
        run.Menu("mnuWordPrediction");
        ASSERT_TRUE(PredictionWindowShown());
        user::Focus(w->Text().TextBox1());
        user::PressKeyAtFocus(192, 2);  // Ctrl+`: to the prediction window
        run.Settle();
        ASSERT_EQ(user::FocusedControl(), "frmWordPrediction.WordBox(0)");
        user::PressKeyAtFocus(38);  // Up
        run.Settle();
        EXPECT_EQ(user::FocusedControl(), "frmWordPrediction.WordBox(4)");
      },
      start);
}

// A full stop typed right after a prediction chosen with Ctrl+digit goes
// before the blank the choice added ("canvas. "): the Ctrl of the choice
// no longer swallows it.  A comma after a paste with Ctrl+V is typed too.
TEST(WritingJoints, AFullStopAfterAChosenPredictionGoesBeforeItsBlank) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Art.txt", "Paint on"));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(run.Checked("mnuWordPrediction"));
    user::Focus(w->Text().TextBox1());
    run.SelectActiveText(8, 0);
    user::TypeAtFocus(" ca");
    run.Settle();
    ASSERT_TRUE(PredictionWindowShown());
    user::PressKeyAtFocus('1', 2);  // Ctrl+1: the first prediction
    run.Settle();
    const std::string chosen = w->Text().TextBox1().Text();
    ASSERT_GT(chosen.size(), std::string("Paint on ca ").size()) << chosen;
    ASSERT_EQ(chosen.back(), ' ') << chosen;
    user::TypeAtFocus(".");
    run.Settle();
    EXPECT_EQ(w->Text().TextBox1().Text(), chosen.substr(0, chosen.size() - 1) + ". ");
    user::TypeAtFocus("It");
    run.Settle();
    EXPECT_EQ(w->Text().TextBox1().Text(), chosen.substr(0, chosen.size() - 1) + ". It");
    // The same after a key the program takes for itself (Ctrl+V pastes).
    run.SelectActiveText(0, 5);
    run.Menu("mnuCopy");
    run.SelectActiveText(static_cast<int32_t>(w->Text().TextBox1().Text().size()), 0);
    user::PressKeyAtFocus('V', 2);
    run.Settle();
    user::TypeAtFocus(",");
    run.Settle();
    EXPECT_EQ(w->Text().TextBox1().Text(), chosen.substr(0, chosen.size() - 1) + ". ItPaint,");
  });
}

TEST(WritingJoints, ASpellingCorrectionInTheUnderlyingTextIsKeptWhenTheModeSaves) {
  InWholeProgram([](ProgramRun& run) {
    const auto rendered =
        zt::ocr::testing::RenderTextPage(run.Home() + "/letter.png", {"The students recieve a prize"});
    const int16_t doc = run.Open(rendered.path);
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    ASSERT_TRUE(Has(RecognisedWords(*w), "recieve")) << ::testing::PrintToString(RecognisedWords(*w));

    zt::forms::DialogScript& script = run.Script();
    script.AnswerMessage(6);  // edit the text of a page that was never zone-edited
    run.Menu("mnuEditUnderlyingText");
    ASSERT_TRUE(run.Checked("mnuEditUnderlyingText"));

    std::vector<std::string> asked;
    script.OnModal([&](zt::forms::Form& form) {
      auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
      while (dialog.Loaded() && asked.size() < 10) {
        asked.push_back(dialog.TextOrig.Text());
        if (asked.back() != "recieve") {
          user::Press(dialog.DoneButton);
          break;
        }
        dialog.TextReplace.SetText("receive");
        user::Press(dialog.ChangeButton);
      }
    });
    run.Menu("mnuSpellCheck");
    EXPECT_TRUE(Has(asked, "recieve")) << ::testing::PrintToString(asked);

    script.AnswerMessage(6);  // apply the changes
    run.Menu("mnuEditUnderlyingText");
    EXPECT_FALSE(run.Checked("mnuEditUnderlyingText"));
    const std::vector<std::string> words = RecognisedWords(*w);
    EXPECT_TRUE(Has(words, "receive")) << ::testing::PrintToString(words);
    EXPECT_FALSE(Has(words, "recieve")) << ::testing::PrintToString(words);
  });
}

// Ranked spelling finds each occurrence through the text box's find and
// replaces it there.
TEST(WritingJoints, RankedSpellingChangesEveryOccurrenceInAText) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc =
        run.Open(run.Write("Letter.rtf", "{\\rtf1\\ansi They recieve mail and we recieve gifts.}"));
    ASSERT_GT(doc, 0);
    bool listed = false;
    run.Script().OnModal([&](zt::forms::Form& form) {
      auto& dialog = dynamic_cast<frmRankSpell&>(form);
      listed = run.WaitUntil([&] { return dialog.lvMisspellings.RowCount() > 0; });
      if (listed && dialog.TextOrig.Text() == "recieve") {
        dialog.TextReplace.SetText("receive");
        user::Press(dialog.ChangeAllButton);
      }
      user::Press(dialog.DoneButton);
    });
    run.Menu("mnuRankedSpelling");
    EXPECT_TRUE(listed);
    EXPECT_EQ(docwindow::Window(run.Documents(), doc)->Text().TextBox().Text(),
              "They receive mail and we receive gifts.");
  });
}

TEST(WritingJoints, TheEditMenusParagraphFormatsChangeTheTextAndShowInTheWritingRow) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}"));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    mainframe::ComboBars* bars = run.Frame().Combos();
    ASSERT_NE(bars, nullptr);
    run.Menu("mnuAlignmentCenter");
    EXPECT_EQ(box.Alignment(), 2);
    EXPECT_TRUE(run.Checked("mnuAlignmentCenter"));
    EXPECT_FALSE(run.Checked("mnuAlignmentLeft"));
    EXPECT_EQ(bars->Bar(0).comboTextAlignment->ListIndex(), 2);
    EXPECT_EQ(bars->Bar(1).comboTextAlignment->ListIndex(), 2);
    run.Menu("mnuLineSpacingDouble");
    EXPECT_TRUE(run.Checked("mnuLineSpacingDouble"));
    EXPECT_EQ(bars->Bar(0).comboLineSpacing->ListIndex(), 1);
    EXPECT_GT(box.LineSpacing(), 0);
  });
}

// The text caret is a sixth of the font's size wide (a student with large
// print or a zoomed text could hardly find the thin one), and in overtype
// it covers the letter that the next key replaces.
TEST(WritingJoints, TheTextCaretGrowsWithTheFontAndCoversTheLetterInOvertype) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Plain.txt", "Rivers carry water."));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    user::Focus(box);
    run.SelectActiveText(0, 0);
    user::PressKeyAtFocus(39);  // Right: the caret follows the key
    run.Settle();
    EXPECT_EQ(box.CaretWidth(), std::lround(box.FontSize() / 6.0)) << box.FontSize() << " points";
    w->ZoomText(400);
    run.Settle();
    ASSERT_EQ(box.FontSize(), 40);
    EXPECT_EQ(box.CaretWidth(), 7);

    user::PressKeyAtFocus(45);  // Insert: overtype
    user::PressKeyAtFocus(37);  // Left: before the "R"
    run.Settle();
    ASSERT_TRUE(box.Overtype());
    ASSERT_EQ(box.SelStart(), 0);
    int32_t x1 = 0, x2 = 0, y = 0;
    box.CurToXY(box.CurPar(), box.CurChar(), x1, y);
    box.SetSelStart(1);
    box.CurToXY(box.CurPar(), box.CurChar(), x2, y);
    box.SetSelStart(0);
    user::PressKeyAtFocus(39);
    user::PressKeyAtFocus(37);  // the caret back before the "R"
    run.Settle();
    ASSERT_EQ(box.SelStart(), 0);
    EXPECT_GT(box.CaretWidth(), 7);
    EXPECT_NEAR(box.CaretWidth(), static_cast<double>(x2 - x1) / zt::forms::Runtime::TwipsPerPixelX(), 1.0);
  });
}

// A font a text names in other letter cases than the font list shows as
// the list's font in the writing row; the row kept the font before.
TEST(WritingJoints, TheWritingRowShowsAFontWhateverTheCaseOfItsName) {
  InWholeProgram([](ProgramRun& run) {
    mainframe::ComboBars* bars = run.Frame().Combos();
    ASSERT_NE(bars, nullptr);
    zt::forms::ComboBox& fonts = *bars->Bar(0).comboWritingFont;
    // Two fonts of the list, whatever the machine has installed.
    const std::string first = "Riverside Sans", second = "Lakeside Serif", lower = "lakeside serif";
    for (int copy = 0; copy < 2; ++copy) {
      bars->Bar(copy).comboWritingFont->AddItem(first);
      bars->Bar(copy).comboWritingFont->AddItem(second);
    }
    const int16_t doc = run.Open(run.Write(
        "Fonts.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 " + first + ";}{\\f1 " + lower +
                         ";}}\\f0 Rivers carry water.\\par\\f1 Rain falls.}"));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    user::Focus(box);
    run.SelectActiveText(3, 0);
    user::PressKeyAtFocus(39);  // the caret moves by the key
    run.Settle();
    ASSERT_EQ(fonts.Text(), first);
    run.SelectActiveText(24, 0);
    user::PressKeyAtFocus(39);
    run.Settle();
    EXPECT_EQ(fonts.Text(), second);
    EXPECT_EQ(bars->Bar(1).comboWritingFont->Text(), second);
  });
}

// Choosing a writing size puts the highlighter pen down before the text
// takes the size.
TEST(WritingJoints, ChoosingAWritingSizePutsTheHighlighterPenDown) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.")), 0);
    run.Menu("mnuHighlightYellow");
    ASSERT_TRUE(run.Checked("mnuHighlightYellow"));
    // The writing row, on the combo bar that holds it.
    if (!run.Checked("mnuToolbarPopupTB3")) run.Menu("mnuToolbarPopupTB3");
    mainframe::ComboBars& bars = *run.Frame().Combos();
    for (int copy = 0; copy < 2 && app::Settings.FontSize != 24; ++copy) {
      zt::forms::ComboBox& sizes = *bars.Bar(copy).comboWritingFontSize;
      for (int i = 0; i < sizes.ListCount(); ++i)
        if (sizes.List(i) == "24") user::Choose(sizes, i);
    }
    run.Settle();
    ASSERT_EQ(app::Settings.FontSize, 24);
    EXPECT_FALSE(run.Checked("mnuHighlightYellow"));
  });
}

// A toolbar set loaded while word prediction is on leaves it on, its
// command checked.
TEST(WritingJoints, LoadingAToolbarSetLeavesWordPredictionOn) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.")), 0);
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(run.Checked("mnuWordPrediction"));
    run.Frame().Dispatcher().HandleMenuItem("mnuButtonSet1", "&1 Classic", 0, false);
    run.Settle();
    EXPECT_TRUE(run.Checked("mnuWordPrediction"));
    EXPECT_TRUE(run.Frame().Ports().prediction->WordPredictionOn());
  });
}

// Lines typed at the end of a plain text are in the writing font the text
// took, whether the file ends with a line end (the caret then goes to an
// empty last line, where Enter still ends a paragraph) or not.
TEST(WritingJoints, LinesTypedAtTheEndOfAPlainTextKeepTheWritingFont) {
  struct Case {
    std::string file, shown;  // the file, and its text once Enter and "Xy" are typed
  };
  for (const Case& c : {Case{"A story of the sea.\n", "A story of the sea.\r\n\r\nXy"},
                        Case{"A story of the sea.", "A story of the sea.\r\nXy"},
                        Case{"Waves.\n\n", "Waves.\r\n\r\n\r\nXy"}}) {
    SCOPED_TRACE(c.file);
    InWholeProgram([&](ProgramRun& run) {
      const int16_t doc = run.Open(run.Write("Story.txt", c.file));
      ASSERT_GT(doc, 0);
      ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
      user::Focus(box);
      user::PressKeyAtFocus(35, 2);  // Ctrl+End
      user::PressKeyAtFocus(13);     // Enter
      user::TypeAtFocus("Xy");
      run.Settle();
      ASSERT_EQ(box.Text(), c.shown);
      run.SelectActiveText(box.TextLength() - 2, 2);
      EXPECT_EQ(box.FontName(), app::Settings.FontName);
      EXPECT_EQ(box.FontSize(), app::Settings.FontSize);
      EXPECT_EQ(box.FontBold(), app::Settings.FontBold ? -1 : 0);
    });
  }
}

}  // namespace
