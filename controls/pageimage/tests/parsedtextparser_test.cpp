// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/parsedtextparser.h"

#include "controls/pageimage/richtextparser.h"

#include <gtest/gtest.h>

namespace Docuvant {
namespace {

// Passes one layer through the text stream that joins the two parsers and compares it word by
// word. The input mixes a word with two boxes, one with a negative coordinate, an abbreviation, a
// table row, an escaped backslash and a paragraph break, so a loss of any of these on the way
// shows up.
TEST(ParsedTextParser, SlaveRebuildsTheMastersLayer) {
  // The first argument is the number of the first word. Starting at 3 instead of 1 proves that the
  // numbering travels in the stream.
  CRichTextParser master(3, 2, 4);
  master.Parse(
      "{\\rtf1 {\\*\\zndr 1,2,3,4|-5,6,7,8}Mr. Smith went. "
      "\\trowd A\\cell B\\cell\\row a\\\\b\\par End}");
  CParsedTextParser slave(master.GetParsedText());
  // Asserted, because the loop asks the slave for words by the master's range.
  ASSERT_EQ(slave.GetWordCount(), master.GetWordCount());
  EXPECT_EQ(slave.GetFirstWord(), 3);
  for (int32_t w = master.GetFirstWord(); w <= master.GetLastWord(); ++w) {
    EXPECT_EQ(slave.GetWordText(w), master.GetWordText(w));
    EXPECT_EQ(slave.GetWordRects(w), master.GetWordRects(w));
    EXPECT_EQ(slave.GetWordSentence(w), master.GetWordSentence(w));
    EXPECT_EQ(slave.GetWordParagraph(w), master.GetWordParagraph(w));
    EXPECT_EQ(slave.GetWordInTable(w), master.GetWordInTable(w));
    EXPECT_EQ(slave.GetWordRow(w), master.GetWordRow(w));
    EXPECT_EQ(slave.GetWordCell(w), master.GetWordCell(w));
  }
  EXPECT_EQ(slave.GetReadingText(), master.GetReadingText());
}

TEST(ParsedTextParser, DamagedStreamsGiveWhatCanBeRead) {
  const std::string esc = "\x1B";
  struct Case {
    std::string stream;
    int32_t words;
  };
  const Case cases[] = {
      {"", 0},
      {esc + "W1,2,3,4Wword" + esc + "w", 0},  // no header: ignored
      {esc + "I1P" + esc + "I1S" + esc + "I1W" + esc + "W1,2Wa" + esc + "w",
       1},
      {esc + "I1P" + esc + "I1S" + esc + "I1W" + esc + "W1,2,3,4|", 1},
      {esc + "I1P" + esc + "I1S" + esc + "I1W" + esc + "WWcut", 1},
      {esc + "I99999999999P" + esc + "I1S" + esc + "I1W" + esc, 0},
      {esc + "I", 0},
  };
  for (const Case& c : cases) {
    CParsedTextParser p(c.stream);
    EXPECT_EQ(p.GetWordCount(), c.words) << c.stream;
    // A word whose boxes were cut off, as in "W1,2Wa", still counts, so asking for its boxes must
    // not throw.
    for (int32_t w = p.GetFirstWord(); w <= p.GetLastWord(); ++w) {
      EXPECT_NO_THROW(p.GetWordRects(w));
    }
  }
}

}  // namespace
}  // namespace Docuvant
