// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/highlighter.h"

#include <gtest/gtest.h>

#include "app/highlights/tests/fakes.h"

namespace Highlight {
namespace {

using Cmd = app::CommandId;
using testing::FakeBar;
using testing::FakeWindow;
using testing::TestRgb;

// Exercises the Highlighter, from choosing and leaving a pen to strokes over text. The first tests
// look at what FakeBar and FakeWindow recorded: pressed buttons, checked commands, the pointer and
// stored highlights. TextStrokeTest selects a range in the window's text box, calls DoHighlight
// and reads the colours back. Reading a colour moves the selection, so a test must select again
// before its next stroke.
struct ChoiceCase {
  int32_t colour;
  bool circle;
  int16_t button;
  Cmd command;
};

TEST(HighlighterTest, ChoosingPressesOnlyItsButtonAndCheck) {
  for (const ChoiceCase& c : {ChoiceCase{14, false, 16, Cmd::mnuHighlightYellow},
                              ChoiceCase{10, false, 17, Cmd::mnuHighlightGreen},
                              ChoiceCase{11, false, 18, Cmd::mnuHighlightCyan},
                              ChoiceCase{13, false, 19, Cmd::mnuHighlightMagenta},
                              ChoiceCase{17, false, 41, Cmd::mnuHighlightColorX},
                              ChoiceCase{19, false, 42, Cmd::mnuHighlightColorY},
                              ChoiceCase{12, true, 43, Cmd::mnuHighlightCircleRed},
                              ChoiceCase{9, true, 44, Cmd::mnuHighlightCircleBlue},
                              ChoiceCase{15, false, 15, Cmd::mnuHighlightRemove}}) {
    Highlighter h({}, TestRgb, {});
    FakeBar bar;
    FakeWindow w;
    // Yellow is chosen first so that each later pen has to release yellow's button and check mark.
    // In the yellow row the same pen is chosen twice and must stay pressed.
    h.SelectHighlighter(&w, bar, 14, false);
    h.SelectHighlighter(&w, bar, c.colour, c.circle);
    EXPECT_EQ(bar.pressed, std::vector<int16_t>{c.button}) << app::CommandName(c.command);
    EXPECT_EQ(bar.checked, std::vector<Cmd>{c.command});
    EXPECT_TRUE(h.State().Active);
    EXPECT_EQ(w.pointers, c.circle ? "circle" : "highlighter");
  }
}

TEST(HighlighterTest, LeavingReleasesEverythingAndKeepsTheColour) {
  Highlighter h({}, TestRgb, {});
  FakeBar bar;
  FakeWindow w;
  h.SelectHighlighter(&w, bar, 13, false);
  h.CancelHighlighter(&w, bar);
  EXPECT_FALSE(h.State().Active);
  EXPECT_EQ(h.State().Color, 13);
  EXPECT_TRUE(bar.pressed.empty());
  EXPECT_TRUE(bar.checked.empty());
  EXPECT_EQ(w.pointers, "normal");
  // The mode is already off here, so this also covers leaving twice.
  h.CancelHighlighter(nullptr, bar);  // no document open
  EXPECT_FALSE(h.State().Active);
}

TEST(HighlighterTest, ChoosingHighlightsTheSelectionAtOnce) {
  Highlighter h({}, TestRgb, {});
  FakeBar bar;
  FakeWindow w;
  // Start 3 and length 2 cover words 3 and 4, since the last word is 3 + 2 - 1. The stored record
  // is therefore {3, 4, 14}.
  w.selStart = 3;
  w.selLength = 2;
  h.SelectHighlighter(&w, bar, 14, false);
  EXPECT_EQ(testing::Records(w.tables), (std::vector<testing::Rec>{{3, 4, 14}}));
}

TEST(HighlighterTest, StoredRedStartsAsYellow) {
  HighlighterSettings s;
  // In the choices above, 12 is used only as a circle pen. A stored 12 must come back as 14 rather
  // than as a highlighter of that colour.
  s.HighlightColorNumber = 12;
  EXPECT_EQ(Highlighter(s, TestRgb, {}).State().Color, 14);
}

class TextStrokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Strokes now go to the text box rather than to the image tables. Counting from zero, "alpha"
    // is at 0 to 4, "beta" at 6 to 9 and "gamma" at 11 to 15.
    w.text = true;
    w.box.SetText("alpha beta gamma");
  }
  void Select(int32_t start, int32_t length) {
    w.box.SetSelect(false);
    w.box.SetSelStart(start);
    w.box.SetSelLength(length);
  }
  // The box reports the colour of its selection, so this selects the single character at p and
  // leaves it selected.
  int32_t BackAt(int32_t p) {
    Select(p, 1);
    return w.box.FontBackColor();
  }
  int32_t TextAt(int32_t p) {
    Select(p, 1);
    return w.box.FontColor();
  }
  FakeWindow w;
  int questions = 0;
  bool answer = false;
  // Counts each question and answers no until a test sets answer to true.
  Highlighter h{{}, TestRgb, [this](const std::string& q) {
                  EXPECT_EQ(q, kChangeManyText);
                  ++questions;
                  return answer;
                }};
};

TEST_F(TextStrokeTest, BackgroundStrokeCollapsesToItsStart) {
  Select(6, 4);
  h.DoHighlight(w, 14, false);
  EXPECT_EQ(BackAt(6), static_cast<int32_t>(TestRgb(14)));
  EXPECT_EQ(BackAt(9), static_cast<int32_t>(TestRgb(14)));
  // The stroke covers 6 to 9, so the space at 10 is the first character that must stay plain.
  EXPECT_NE(BackAt(10), static_cast<int32_t>(TestRgb(14)));
  EXPECT_EQ(w.dirty, 1);
  EXPECT_EQ(questions, 0);
}

TEST_F(TextStrokeTest, MixedSelectionAsksAndNoKeepsIt) {
  Select(6, 4);
  h.DoHighlight(w, 14, false);
  // Characters 3 to 5 are plain while 6 and 7 are yellow. That mixture brings up the question.
  Select(3, 5);  // half yellow
  h.DoHighlight(w, 10, false);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(BackAt(6), static_cast<int32_t>(TestRgb(14)));
  // The count is still the one from the first stroke, because a declined stroke does not mark the
  // document dirty.
  EXPECT_EQ(w.dirty, 1);
  answer = true;
  Select(3, 5);
  h.DoHighlight(w, 15, false);  // the eraser: the background colour
  EXPECT_EQ(BackAt(6), static_cast<int32_t>(TestRgb(15)));
}

TEST_F(TextStrokeTest, TextColourModeKeepsBlueAndRedCharacters) {
  HighlighterSettings s;
  // Mode 0 colours the letters themselves instead of the background behind them.
  s.TextHighlightMode = 0;
  Highlighter textMode(s, TestRgb, {});
  Select(0, 5);
  w.box.SetFontColor(static_cast<int32_t>(TestRgb(9)));
  // Characters 0 to 4 now have colour 9 and the rest have 0, so the selection is mixed. An empty
  // confirm callback counts as no.
  Select(0, 10);
  textMode.DoHighlight(w, 14, false);  // mixed colours: no confirm given, nothing changes
  EXPECT_EQ(TextAt(7), 0);
  Highlighter yes(s, TestRgb, [](const std::string&) { return true; });
  Select(0, 10);
  yes.DoHighlight(w, 14, false);
  // Even after a yes, the characters in colour 9 keep it, and only the others turn to 14.
  EXPECT_EQ(TextAt(2), static_cast<int32_t>(TestRgb(9)));
  EXPECT_EQ(TextAt(7), static_cast<int32_t>(TestRgb(14)));
  Select(6, 4);
  yes.DoHighlight(w, 15, false);  // the eraser: the text colour
  EXPECT_EQ(TextAt(7), 0);
}

}  // namespace
}  // namespace Highlight
