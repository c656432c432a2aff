// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as word prediction sees them, on the offscreen
// display: a picture, a text and a tag with no window each answer as what
// they show, and a window without a selected note hands prediction none.

#include "app/docwindow/predictionwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace docwindow {
namespace {

// The windows by tag as the program's root finds them; the pages' words
// answered as none.
struct PredictionPortsLog : WindowLookup, WindowWords {
  explicit PredictionPortsLog(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  std::vector<std::string> calls;
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? ::docwindow::Window(table, doc) : nullptr;
  }
  std::string SelectedWords(int16_t doc) override { return "selected in " + std::to_string(doc); }
  bool PageHasRecognisedText(int16_t, int32_t) override { return false; }
  std::string RecognisedTextOfPage(int16_t, int32_t) override { return {}; }
  void RestoreShownPage(int16_t doc) override { calls.push_back("Restore " + std::to_string(doc)); }
};

class PredictionWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  PredictionPortsLog ports{**docs};
};

TEST_F(PredictionWindowsTest, EachWindowAnswersAsWhatItShows) {
  PredictionDocWindows prediction(*neighbours, ports, ports);
  const int16_t picture = OpenPicture(2);
  const int16_t essay = OpenText("Once upon a time");
  struct Case {
    const char* what;
    int16_t doc;
    bool picture, open;
    int32_t pages;
  };
  const std::vector<Case> cases = {
      {"a picture", picture, true, true, 2},
      {"a text", essay, false, true, 1},
      {"no window", 40, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(prediction.IsDisplayingPicture(c.doc), c.picture);
    EXPECT_EQ(prediction.TextBox(c.doc) != nullptr, c.open);
    EXPECT_FALSE(prediction.TextBoxVisible(c.doc) && c.picture) << "a picture's box is not shown";
    EXPECT_EQ(prediction.PageCount(c.doc), c.pages);
    EXPECT_EQ(prediction.SelectedNote(c.doc), nullptr) << "no note selected";
    EXPECT_EQ(prediction.SelectedWords(c.doc), "selected in " + std::to_string(c.doc));
    int32_t x = 0, y = 0;
    if (!c.open) {
      EXPECT_FALSE(prediction.CaretOnScreen(c.doc, x, y));
    }
    prediction.FocusWindow(c.doc);
    prediction.MarkDirty(c.doc);
    prediction.RemoveImageSelection(c.doc);
    prediction.SelectWordAtCaret(c.doc);
  }
  EXPECT_EQ(prediction.ActiveDocTag(), essay);
  EXPECT_EQ(prediction.NoteBoxOf(nullptr), nullptr);
  prediction.RestoreShownPage(picture);
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"Restore " + std::to_string(picture)}));
}

// A word chosen with the mouse in the prediction window goes into the text,
// and the student types on there: focusing the text box brings its window
// back to the front of the keyboard.
TEST_F(PredictionWindowsTest, FocusingTheTextBoxTakesTheKeyboardBackFromAnotherWindow) {
  PredictionDocWindows prediction(*neighbours, ports, ports);
  const int16_t essay = OpenText("Once upon a time");
  frmChildDoc* w = ports.WindowOfTag(essay);
  ASSERT_NE(w, nullptr);
  zt::forms::Form other("frmWordPrediction");
  other.Show();
  other.Activate();
  zt::forms::Runtime::DoEvents();
  ASSERT_TRUE(other.IsActiveWindow());
  prediction.FocusTextBox(essay);
  zt::forms::Runtime::DoEvents();
  EXPECT_TRUE(w->IsActiveWindow());
  EXPECT_FALSE(other.IsActiveWindow());
  EXPECT_TRUE(w->Text().TextBox().IsWindowFocus());
}

// What prediction writes into a text box is checked again as typing would
// be, only where spell-as-you-type marks the document.
TEST_F(PredictionWindowsTest, AWrittenRangeIsCheckedAgainWhereSpellAsYouTypeMarksTheText) {
  PredictionDocWindows prediction(*neighbours, ports, ports);
  const int16_t essay = OpenText("Once upon a time");
  const std::string range = std::to_string(essay) + " 5-9";
  struct Case {
    bool marking;
    std::vector<std::string> rechecks;
  } cases[] = {{false, {}}, {true, {range}}};
  for (const Case& c : cases) {
    ports.WindowOfTag(essay)->Text().autoSpellEnabled = c.marking;
    fakes.spelling.rechecks.clear();
    prediction.TextReplaced(essay, 5, 9);
    prediction.TextReplaced(40, 5, 9);  // no window: nothing
    EXPECT_EQ(fakes.spelling.rechecks, c.rechecks) << "marking " << c.marking;
  }
}

}  // namespace
}  // namespace docwindow
