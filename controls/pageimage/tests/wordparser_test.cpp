// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/wordparser.h"

#include <gtest/gtest.h>

namespace Docuvant {
namespace {

// Pins down how CWordParser turns a stream of words, separators, paragraph ends and table marks
// into plain, reading and parsed text and into per-word records. Each test gives the parser its
// first word, sentence and paragraph numbers, feeds it in reading order and then queries it, in
// some cases without calling Finish. The escape character here leads each tag of the parsed text.
const std::string kEsc = "\x1B";

struct SentenceCase {
  const char* word;
  bool ends;
};

class SentenceEnd : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceEnd, DecidedByTheWordsLastCharacter) {
  CWordParser p(1, 1, 1);
  p.AddWord(GetParam().word, {});
  p.AddText(" ");
  p.AddWord("next", {});
  // Word 2 is in sentence 2 only if the first word closed sentence 1, as "end.)" does; after "Mr."
  // it stays in sentence 1.
  EXPECT_EQ(p.GetWordSentence(2), GetParam().ends ? 2 : 1) << GetParam().word;
}

// Quotes and brackets after the stop are looked through. "Mr." and a single letter before a full
// stop do not end a sentence, but "I." does, and "mr." shows that case matters. The last case is
// one letter of two UTF-8 bytes and behaves like "J.".
INSTANTIATE_TEST_SUITE_P(
    Words, SentenceEnd,
    ::testing::Values(SentenceCase{"Mr.", false}, SentenceCase{"J.", false},
                      SentenceCase{"I.", true}, SentenceCase{".", false},
                      SentenceCase{"end.)", true}, SentenceCase{"end.'", true},
                      SentenceCase{"etc.", true}, SentenceCase{"mr.", true},
                      SentenceCase{"Why?", true}, SentenceCase{"No!\"", true},
                      SentenceCase{"word", false}, SentenceCase{"\"'", false},
                      SentenceCase{"s.", false}, SentenceCase{"\xC3\x89.", false}));

TEST(WordParser, BuildsTheThreeTextsOfTwoWords) {
  CWordParser p(1, 1, 1);
  p.AddWord("Hello", {{1, 2, 3, 4}});
  p.AddText(" ");
  p.AddWord("world.", {{5, 6, 7, 8}, {9, 10, 11, 12}});
  p.Finish();
  EXPECT_EQ(p.GetPlainText(), "Hello world.\r\n\r\n");
  // Each word has a numbered mark before it, and Finish leaves one more, numbered one past the
  // last word.
  EXPECT_EQ(p.GetReadingText(),
            "\\Mrk=1\\ Hello \\Mrk=2\\ world.\r\n\r\n \\Mrk=3\\ ");
  // A word's boxes stand between two W's, separated by a bar. The lower-case tags close word,
  // sentence and paragraph in the reverse order of their opening.
  EXPECT_EQ(p.GetParsedText(),
            kEsc + "I1P" + kEsc + "I1S" + kEsc + "I1W" + kEsc + "P" + kEsc +
                "S" + kEsc + "W1,2,3,4WHello" + kEsc + "w " + kEsc +
                "W5,6,7,8|9,10,11,12Wworld." + kEsc + "w" + kEsc + "s" +
                kEsc + "p\r\n\r\n");
  int32_t first = 0, last = 0;
  p.GetSentenceRange(1, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  // The offset counts the five letters of "Hello" and the space.
  EXPECT_EQ(p.GetWordTextOffset(2), 6);
  EXPECT_EQ(p.GetWordRects(2).size(), 2u);
}

TEST(WordParser, HeadingGetsAFullStopOnlyInTheReadingText) {
  CWordParser p(1, 1, 1);
  p.AddWord("Title", {});
  p.EndParagraph();
  p.AddWord("\"Quoted\"", {});  // the full stop goes after the quote
  p.EndParagraph();
  EXPECT_EQ(p.GetPlainText(), "Title\r\n\r\n\"Quoted\"\r\n\r\n");
  // Without Finish there is no closing mark after the last paragraph.
  EXPECT_EQ(p.GetReadingText(),
            "\\Mrk=1\\ Title.\r\n\r\n \\Mrk=2\\ \"Quoted\".\r\n\r\n");
}

TEST(WordParser, BackslashIsDoubledInReadingTextOnly) {
  CWordParser p(1, 1, 1);
  p.AddWord("a\\b", {});
  p.Finish();
  EXPECT_EQ(p.GetWordText(1), "a\\b");
  EXPECT_EQ(p.GetPlainText(), "a\\b\r\n\r\n");
  EXPECT_EQ(p.GetReadingText(), "\\Mrk=1\\ a\\\\b.\r\n\r\n \\Mrk=2\\ ");
}

TEST(WordParser, SeparatorsBecomeOneSpaceAndLineFeedsEndParagraphs) {
  CWordParser p(1, 1, 1);
  p.AddWord("one", {});
  // Both pieces form one gap: the plain text keeps all five characters, the reading text has a
  // single space.
  p.AddText("  \t ");
  p.AddText(" ");
  p.AddWord("two", {});
  // A single line feed stays in the plain text but reads as a space, so "three" is still in
  // paragraph 1; the longer break after it does end the paragraph.
  p.AddText("\n");
  p.AddWord("three", {});
  p.AddText("\r\n\r\n");
  p.AddWord("four", {});
  p.Finish();
  EXPECT_EQ(p.GetReadingText(),
            "\\Mrk=1\\ one \\Mrk=2\\ two \\Mrk=3\\ three.\r\n\r\n"
            " \\Mrk=4\\ four.\r\n\r\n \\Mrk=5\\ ");
  // The paragraph ended by the text itself gets no second blank line.
  EXPECT_EQ(p.GetPlainText(), "one  \t  two\nthree\r\n\r\nfour\r\n\r\n");
  EXPECT_EQ(p.GetWordParagraph(3), 1);
  EXPECT_EQ(p.GetWordParagraph(4), 2);
}

TEST(WordParser, EmptyBodyAndShiftedNumbers) {
  CWordParser empty(1, 1, 1);
  empty.Finish();
  EXPECT_EQ(empty.GetPlainText(), "");
  EXPECT_EQ(empty.GetReadingText(), "\\Mrk=1\\ ");
  EXPECT_EQ(empty.GetWordCount(), 0);
  // With no words the last number is one below the first, so a loop from first to last runs zero
  // times.
  EXPECT_EQ(empty.GetLastWord(), 0);

  CWordParser shifted(5, 3, 2);
  shifted.AddWord("x", {});
  shifted.Finish();
  EXPECT_EQ(shifted.GetFirstWord(), 5);
  EXPECT_EQ(shifted.GetWordText(5), "x");
  EXPECT_EQ(shifted.GetWordSentence(5), 3);
  EXPECT_EQ(shifted.GetWordParagraph(5), 2);
  EXPECT_EQ(shifted.GetReadingText(), "\\Mrk=5\\ x.\r\n\r\n \\Mrk=6\\ ");
  // Word 5 and sentence 3 are the only ones here, so the numbers on either side of the word, and
  // sentence 4, are out of range.
  EXPECT_THROW(shifted.GetWordText(4), std::out_of_range);
  EXPECT_THROW(shifted.GetWordText(6), std::out_of_range);
  int32_t a = 0, b = 0;
  EXPECT_THROW(shifted.GetSentenceRange(4, a, b), std::out_of_range);
}

TEST(WordParser, TableRowsAndCells) {
  CWordParser p(1, 1, 1);
  p.AddWord("before", {});
  p.StartRow();
  p.StartCell();
  p.AddWord("A", {});
  p.EndCell();
  p.StartCell();
  p.AddWord("B", {});
  p.EndCell();
  p.EndRow();
  p.AddWord("after", {});
  p.Finish();
  // Words 1 to 4 are "before", "A", "B" and "after".
  EXPECT_FALSE(p.GetWordInTable(1));
  EXPECT_TRUE(p.GetWordInTable(2));
  EXPECT_EQ(p.GetWordRow(2), 1);
  EXPECT_EQ(p.GetWordCell(2), 1);
  EXPECT_EQ(p.GetWordCell(3), 2);
  // The text began in paragraph 1 and EndParagraph was not called, so the row and cell marks alone
  // closed two paragraphs before "B".
  EXPECT_EQ(p.GetWordParagraph(3), 3);
  EXPECT_FALSE(p.GetWordInTable(4));
  EXPECT_EQ(p.GetWordRow(4), 1);  // the counter is never reset
}

}  // namespace
}  // namespace Docuvant
