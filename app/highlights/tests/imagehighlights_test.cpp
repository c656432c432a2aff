// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/imagehighlights.h"

#include <gtest/gtest.h>

#include "app/highlights/highlighter.h"
#include "app/highlights/tests/fakes.h"

namespace Highlight {
namespace {

using testing::FakeWindow;
using testing::Rec;
using testing::Records;
using testing::SetRecords;

// Exercises highlights on image pages, which are stored as records of first word, last word,
// colour and a circle flag. StrokeTest loads a table, sends strokes through
// Highlighter::DoHighlight, and compares the whole table and the number of questions asked. The
// later tests cover the effects on the window, and some call ImageHighlights and HighlightShapes
// directly. Two number systems meet there: a stroke arrives in virtual positions, is stored as
// word numbers, and is turned back into virtual positions for drawing.
struct Stroke {
  int32_t first, last, colour;
  bool circle = false;
};

struct StrokeCase {
  const char* name;
  std::vector<Rec> before;
  std::vector<Stroke> strokes;
  // The reply given if a question comes up. It has no effect in cases where questions is 0.
  bool answerYes;
  std::vector<Rec> after;
  int questions;
};

class StrokeTest : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeTest, TableAfterStrokes) {
  const StrokeCase& c = GetParam();
  int questions = 0;
  Highlighter h({}, testing::TestRgb, [&](const std::string& q) {
    EXPECT_EQ(q, kChangeManyImage);
    ++questions;
    return c.answerYes;
  });
  FakeWindow w;
  SetRecords(w.tables, c.before);
  for (const Stroke& s : c.strokes) {
    w.selStart = s.first;
    // A stroke names its last word, so {5, 9} becomes start 5 and length 5. The {5, 4} case
    // becomes length 0, an empty selection.
    w.selLength = s.last - s.first + 1;
    h.DoHighlight(w, s.colour, s.circle);
  }
  EXPECT_EQ(Records(w.tables), c.after);
  EXPECT_EQ(questions, c.questions);
}

// RED and BLUE are used here with the circle flag set. ERASE is passed like a colour but removes
// marks and is not stored.
constexpr int32_t Y = 14, G = 10, M = 13, RED = 12, BLUE = 9, ERASE = 15;

// Strokes of one colour that touch are joined, so 5 to 9 and 10 to 12 become 5 to 12. A stroke
// inside a single record of another colour splits it without asking. A stroke that changes two
// records, such as 6 to 9 over 5 to 7 and 8 to 10, asks first, and a no leaves the table as it
// was. Highlighters and circles do not cut each other, but the eraser cuts both.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeTest,
    ::testing::Values(
        StrokeCase{"TouchFromRight", {}, {{5, 9, Y}, {10, 12, Y}}, true, {{5, 12, Y}}, 0},
        StrokeCase{"TouchFromLeft", {}, {{10, 12, Y}, {5, 9, Y}}, true, {{5, 12, Y}}, 0},
        StrokeCase{"OtherColourBeside", {}, {{5, 9, Y}, {10, 12, G}}, true, {{5, 9, Y}, {10, 12, G}}, 0},
        StrokeCase{"SplitByOtherColour", {}, {{5, 15, Y}, {8, 9, G}}, true,
                   {{5, 7, Y}, {8, 9, G}, {10, 15, Y}}, 0},
        StrokeCase{"TwoAffectedDeclined", {{5, 7, Y}, {8, 10, G}}, {{6, 9, M}}, false,
                   {{5, 7, Y}, {8, 10, G}}, 1},
        StrokeCase{"TwoAffectedAccepted", {{5, 7, Y}, {8, 10, G}}, {{6, 9, M}}, true,
                   {{5, 5, Y}, {6, 9, M}, {10, 10, G}}, 1},
        StrokeCase{"EraserSplitsCircle", {{5, 12, RED, true}}, {{7, 8, ERASE}}, true,
                   {{5, 6, RED, true}, {9, 12, RED, true}}, 0},
        StrokeCase{"HighlighterLeavesCircle", {{5, 9, RED, true}}, {{5, 9, Y}}, true,
                   {{5, 9, RED, true}, {5, 9, Y}}, 0},
        StrokeCase{"EraserOverNothing", {{20, 22, Y}}, {{5, 9, ERASE}}, true, {{20, 22, Y}}, 0},
        StrokeCase{"SameCircleTwice", {}, {{5, 9, RED, true}, {5, 9, RED, true}}, true,
                   {{5, 9, RED, true}}, 0},
        StrokeCase{"GapFilledFoldsIntoOne", {{5, 7, Y}, {10, 12, Y}}, {{8, 9, Y}}, true,
                   {{5, 12, Y}}, 0},
        StrokeCase{"EmptySelectionChangesNothing", {{5, 9, Y}}, {{5, 4, G}}, true, {{5, 9, Y}}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ImageHighlightsTest, StrokeStoresRedrawsAndMarksDirtyEvenWhenNothingChanged) {
  Highlighter h({}, testing::TestRgb, {});
  FakeWindow w;
  w.selStart = 5;
  w.selLength = 5;
  // The table is empty, so the eraser finds nothing to remove, yet the stroke still counts as a
  // change.
  h.DoHighlight(w, ERASE, false);
  EXPECT_EQ(w.cached, 1);
  EXPECT_EQ(w.redraws, 1);
  EXPECT_EQ(w.dirty, 1);
  EXPECT_EQ(w.selLength, 0);  // collapsed to a caret
}

TEST(ImageHighlightsTest, DeclinedStrokeLeavesDocumentClean) {
  Highlighter h({}, testing::TestRgb, [](const std::string&) { return false; });
  FakeWindow w;
  SetRecords(w.tables, {{5, 7, Y}, {8, 10, G}});
  w.selStart = 6;
  w.selLength = 4;
  h.DoHighlight(w, M, false);
  EXPECT_EQ(w.dirty, 0);
  EXPECT_EQ(w.cached, 0);
  // A declined stroke also keeps the selection, where an accepted one collapses it.
  EXPECT_EQ(w.selLength, 4);
}

TEST(ImageHighlightsTest, FullTableGrowsKeepingEveryRecord) {
  FakeWindow w;
  ImageHighlights t(w.tables, w.words);
  // The starts are 1, 4, 7 and so on up to 118, each one word long. The gaps and alternating
  // colours keep records from merging, so a lost or overwritten record would show in the count or
  // the starts.
  for (int32_t i = 0; i < 40; ++i) t.AddImageHighlights(1 + 3 * i, 1, i % 2 ? Y : G);
  ASSERT_EQ(w.tables.GetNumHighlights(), 40);
  for (int32_t i = 1; i <= 40; ++i) EXPECT_EQ(w.tables.GetHighlightStart(i), 1 + 3 * (i - 1));
}

// Notes read in place shift the virtual words: virtual 1..3 are words
// 1..3, virtual 4..5 a note, virtual 6.. words 4...
class NoteInPlace : public NullWordNumbering {
 public:
  // Both note positions map to word 3, the last word before the note, and virtual 6 maps to word
  // 4. Going the other way skips the note, so word 4 gives 6.
  int32_t ToWordNumber(int32_t v) override { return v <= 3 ? v : v <= 5 ? 3 : v - 2; }
  int32_t ToVirIndex(int32_t w) override { return w <= 3 ? w : w + 2; }
};

TEST(ImageHighlightsTest, StrokeOverNoteWordsStoresWordNumbersAndDrawsVirtualRange) {
  app::AnnotationTables tables;
  NoteInPlace words;
  ImageHighlights t(tables, words);
  t.AddImageHighlights(2, 6, Y);  // virtual 2..7: words 2..5 with the note inside
  EXPECT_EQ(Records(tables), (std::vector<Rec>{{2, 5, Y}}));
  // Word 2 is virtual 2 and word 5 is virtual 7, so the shape spans 7 - 2 + 1 = 6 positions. The
  // two note words are drawn although they are not stored.
  const auto shapes = HighlightShapes(tables, words, Y);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].first, 2);
  EXPECT_EQ(shapes[0].count, 6);
}

TEST(ImageHighlightsTest, NestedCirclesWidenAndBadColoursReadAsCurrent) {
  app::AnnotationTables tables;
  NullWordNumbering words;
  // Two circles cover the same words, so the second is widened by 6 to stay apart from the first.
  // Colours 99 and -3 are out of range and are drawn in the current colour passed in, here G.
  SetRecords(tables, {{5, 9, RED, true}, {5, 9, BLUE, true}, {20, 21, 99}, {22, 23, -3}});
  const auto shapes = HighlightShapes(tables, words, G);
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0].widening, 0);
  EXPECT_EQ(shapes[1].widening, 6);
  EXPECT_EQ(shapes[1].kind, 12);
  EXPECT_EQ(shapes[2].colour, G);
  EXPECT_EQ(shapes[3].colour, G);
}

TEST(ImageHighlightsTest, StaleRecordsAfterRecognitionAreDroppedAndCounted) {
  app::AnnotationTables tables;
  NullWordNumbering words;
  SetRecords(tables, {{2, 4, Y}, {8, 12, G}, {30, 31, M}});
  ImageHighlights t(tables, words);
  // With 10 as the last word, {2, 4} stays, {8, 12} is cut to end at 10, and {30, 31} is dropped.
  // Only the dropped record is counted, not the shortened one.
  EXPECT_EQ(t.DropStaleHighlights(10), 1);
  EXPECT_EQ(Records(tables), (std::vector<Rec>{{2, 4, Y}, {8, 10, G}}));
}

}  // namespace
}  // namespace Highlight
