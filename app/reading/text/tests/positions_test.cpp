// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/positions.h"

#include <gtest/gtest.h>

#include "app/documents/wordlayer/tests/layerfixture.h"
#include "app/reading/text/paragraph.h"
#include "app/reading/text/tests/fixture.h"
#include "app/reading/text/wordlayerwords.h"

namespace Reading {
namespace {

using testing::Reader;

// The first blank after a word still belongs to that word, while a second one already counts for
// the next: in "ab  cd" offset 3 gives word 1 and offset 4 gives word 2. Likewise a carriage
// return stays with the word before it and the line feed goes to the one after. Blanks before the
// first word give word 1.
TEST(OffsetMap, OffsetsToWords) {
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> offsetWord;
  } cases[] = {
      {"ab  cd", {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}}},
      {"  ab cd", {{1, 1}, {4, 1}, {5, 1}, {6, 2}}},
      {"a\r\nb\u00A0c d", {{1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 2}, {8, 3}}},  // a no-break space joins
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    for (const auto& [offset, word] : c.offsetWord) {
      EXPECT_EQ(VirWordFromChar(r.rt, offset), word) << c.text << " @" << offset;
    }
    // Backward after forward restarts the scan and still answers right.
    for (auto it = c.offsetWord.rbegin(); it != c.offsetWord.rend(); ++it) {
      EXPECT_EQ(VirWordFromChar(r.rt, it->first), it->second) << c.text << " @" << it->first;
    }
  }
}

TEST(OffsetMap, ReadEndBoundsTheScanAndKeepsTheCache) {
  Reader r("ab cd ef gh");
  EXPECT_EQ(VirWordFromChar(r.rt, 4), 2);
  r.rt.ReadEnd = 5;
  // Offset 11 lies in "gh", the fourth word, but the scan stops at ReadEnd and answers 3.
  EXPECT_EQ(VirWordFromChar(r.rt, 11), 3);  // the word reached at ReadEnd
  // The cache keeps word 2 from the first question. An answer cut short by ReadEnd must not be
  // stored, or it would be wrong once ReadEnd moves again.
  EXPECT_EQ(r.rt.Positions.CachedCharWord, 2);
  ResetWordPositionCache(r.rt);
  // The reset value is larger than the offsets of a text, so the next question counts as going
  // backward and starts the scan afresh.
  EXPECT_EQ(r.rt.Positions.CachedCharOffset, 2000000000);
}

// Word 0 is answered like word 1, and a number past the last word gives the start of the last
// word, as word 5 of "ab cd" gives 4. A trailing blank starts no further word. The order of the
// pairs matters: going 3, 2, 3 checks that a lookup is not misled by the one before it.
TEST(WordMap, WordsToOffsets) {
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> wordOffset;
  } cases[] = {
      {"ab  cd", {{2, 5}, {1, 1}, {0, 1}}},
      {"  ab cd", {{1, 3}, {2, 6}}},
      {"one two\r\nthree", {{3, 10}, {2, 5}, {3, 10}}},
      {"ab cd", {{5, 4}, {1, 1}, {9, 4}}},   // past the last word: its start
      {"ab cd ", {{2, 4}, {3, 4}}},
      {"ab c", {{2, 4}, {3, 4}}},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    for (const auto& [word, offset] : c.wordOffset) {
      EXPECT_EQ(CharFromVirWord(r.rt, word), offset) << c.text << " #" << word;
    }
  }
}

TEST(WordMap, MapsAgreeOnEveryWordOfAPage) {
  Reader r("The quick brown\r\nfox jumps  over\r\nthe lazy dog");
  // Going from a word to its offset and back must give the same word, also across the double blank
  // and the line breaks.
  for (int32_t w = 1; w <= 9; ++w) EXPECT_EQ(VirWordFromChar(r.rt, CharFromVirWord(r.rt, w)), w) << w;
}

TEST(PagePositions, WordCornersAndScaling) {
  Reader r;
  r.layer.AddLine({"one", "two"}, 100, 200, 30);
  int32_t x = -1, y = -1;
  TextPositionInImage(r.rt, 2, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(140, 200));
  TextPositionInImage(r.rt, 3, x, y);  // past the last word: its right edge
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(170, 200));
  // The last argument asks for the scaled position: (100, 200) is halved to (50, 100).
  TextPositionInImage(r.rt, 1, x, y, true);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 100));
  // The position is left untouched for word -1 and for a layer without its page, so callers must
  // set x and y beforehand to notice that there was no answer.
  x = y = -1;
  TextPositionInImage(r.rt, -1, x, y);
  r.layer.ocrPage = 0;
  TextPositionInImage(r.rt, 1, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, -1));

  // 5 / 2 is 2.5 and goes to 2, while 7 / 2 is 3.5 and goes to 4. Scaling down and up again
  // therefore need not return the first value: 5 becomes 2 and then 4.
  EXPECT_EQ(ScaleDownForColorImage(true, 5), 2);  // halves to even
  EXPECT_EQ(ScaleDownForColorImage(true, 7), 4);
  EXPECT_EQ(ScaleDownForColorImage(false, 7), 7);
  EXPECT_EQ(ScaleUpForColorImage(true, 7), 14);
  // Twice 20000 is 40000, which is held at 32767, the largest signed 16-bit value.
  EXPECT_EQ(ScaleUpForColorImage(true, 20000), 32767);
  EXPECT_EQ(ScaleUpForColorImage(false, 7), 7);
}

TEST(PagePositions, SourceAndConversions) {
  Reader r;
  r.rt.MajorTextEnd = 42;
  EXPECT_EQ(GetMajorTextEnd(r.rt), 42);
  SetReadingImageMode(r.rt);
  EXPECT_TRUE(r.rt.ReadingFromImage);
  SetReadingTextMode(r.rt);
  EXPECT_FALSE(r.rt.ReadingFromImage);
  // The length is given because the text has a null in the middle, where a plain literal would
  // end.
  const std::u32string text(U"a\u00A0b\0c\u4E2D", 6);
  EXPECT_EQ(ReplaceNonBreakingSpaces(text), std::u32string(U"a b\0c\u4E2D", 6));
  EXPECT_EQ(ToWesternCodePage(r.rt, text), text);
  // Both conversions hand the text back unchanged, with the null and the character outside the
  // Western range still in it.
  EXPECT_EQ(ToWesternCodePageNoNulls(r.rt, text), text);
}

// The adapter over the program's word layer, read by the image method.
class LayerWords : public OCR::testing::LayerTest {};

TEST_F(LayerWords, TheProgramsLayerFeedsTheImageMethod) {
  Build(OCR::testing::HandBuiltPage({{"The quick", "brown fox"}, {"jumps"}}));
  VirLayerWords words(layer, 1, nullptr, 1);
  ASSERT_EQ(words.NumWords(), 5);
  const LayerWord fox = words.Word(4);
  EXPECT_EQ(fox.Text, "fox");
  EXPECT_EQ(fox.Line, 2);
  EXPECT_EQ(fox.Region, 1);
  EXPECT_EQ(words.Line(2).FirstWord, 3);
  EXPECT_EQ(words.Line(3).Left, layer.VirGetLineN(3).Left);

  Reader r;
  // The reading text holds a pointer to the adapter, which must outlive its use here. The window
  // and the reading text are both set to image mode below, and the string repeats the layer's
  // words in order.
  r.rt.Near.Words = &words;
  r.window.picture = true;
  r.rt.ReadingFromImage = true;
  SetReadingStringUtf8(r.rt, "The quick\r\nbrown fox\r\njumps");
  paragraph::FindParagraphs(r.rt);
  EXPECT_TRUE(r.rt.Paragraphs.ParagraphsBuilt);
  EXPECT_GE(r.rt.Paragraphs.ParagraphCount, 1);
  // Here the table closes with an entry at the length of the text, whereas in the text tests the
  // last paragraph may have none.
  EXPECT_EQ(r.rt.Paragraphs.ParagraphEnds.back(), r.rt.ReadingStringLength);
}

}  // namespace
}  // namespace Reading

namespace Reading {
namespace {

// A selection in a note's text as the note's words (the note's first word
// is word 10 of the page).
TEST(NoteSelection, CoversTheWordsOfTheSelectedCharacters) {
  struct Case {
    const char* text;
    // The selection counts characters from 0 with the end left out; start is a word number on the
    // page and length a number of words. Selecting 5 to 17 begins in the note's second word, so
    // start is 10 + 1 = 11 and two words are covered. A word touched in part counts whole, and a
    // caret gives its word with length 0.
    int32_t selStart, selEnd, start, length;
  } cases[] = {
      {"Snow melts slowly", 5, 17, 11, 2},  // "melts slowly"
      {"Snow melts slowly", 5, 11, 11, 1},  // "melts " ends on a blank
      {"Snow melts slowly", 2, 7, 10, 2},   // "ow me": parts of two words
      {"Snow melts slowly", 7, 7, 11, 0},   // a caret in "melts"
      {"  Snow melts", 0, 6, 10, 1},        // leading blanks count as one seen
      {"Snow", 0, 40, 10, 1},               // past the end
  };
  for (const Case& c : cases) {
    const NoteWords w = NoteSelectionWords(zt::text::Decode(c.text), c.selStart, c.selEnd, 10);
    EXPECT_EQ(w.start, c.start) << c.text << " " << c.selStart << "-" << c.selEnd;
    EXPECT_EQ(w.length, c.length) << c.text << " " << c.selStart << "-" << c.selEnd;
  }
}

}  // namespace
}  // namespace Reading
