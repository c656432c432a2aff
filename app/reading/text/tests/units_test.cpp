// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/units.h"

#include <gtest/gtest.h>

#include "app/reading/text/tests/fixture.h"

namespace Reading {
namespace {

using testing::Reader;

// The match is exact and case counts: "word" is not "Word" and falls back to sentences, as the
// empty text does.
TEST(ReadingUnits, ReadByTextsAreExact) {
  const std::pair<const char*, int16_t> cases[] = {
      {"Word", kUnitWord},         {"Phrase", kUnitPhrase},       {"Line", kUnitLine},
      {"Sentence", kUnitSentence}, {"Paragraph", kUnitParagraph}, {"Heading", kUnitHeading},
      {"Highlight", kUnitHighlight}, {"word", kUnitSentence},     {"", kUnitSentence}};
  for (const auto& [text, unit] : cases) EXPECT_EQ(ReadingUnitFromText(text), unit) << text;
}

TEST(ReadingUnits, ReadLimits) {
  Reader r("0123456789");
  r.rt.ReadingFromImage = true;
  r.rt.MajorTextEnd = 6;
  EXPECT_EQ(ReadLimit(r.rt, 3), 6);
  // At the boundary itself the two limits differ. For offset 6 with MajorTextEnd 6, ReadLimit goes
  // on to ReadEnd, 11, while ReadLimitNoSelection still answers 6 and moves on from 7.
  EXPECT_EQ(ReadLimit(r.rt, 6), 11);
  EXPECT_EQ(ReadLimitNoSelection(r.rt, 6), 6);
  EXPECT_EQ(ReadLimitNoSelection(r.rt, 7), 11);
  r.rt.SavedSelLength = 2;
  r.rt.ReadEnd = 4;
  // The saved selection ends at 4, before MajorTextEnd, so the nearer end wins.
  EXPECT_EQ(ReadLimit(r.rt, 2), 4);
  r.rt.MajorTextEnd = -1;
  EXPECT_EQ(ReadLimit(r.rt, 2), 4);
  r.rt.ReadingFromImage = false;
  r.rt.MajorTextEnd = 6;
  EXPECT_EQ(ReadLimitNoSelection(r.rt, 2), 4);
}

TEST(ReadingUnits, BlankHelpers) {
  // The offsets are "ab" 1 and 2, blanks and a tab 3 to 5, two breaks 6 to 9, "cd" 10 and 11, and
  // a blank at 12. ReadEnd is 13.
  Reader r("ab  \t\r\n\r\ncd ");
  EXPECT_EQ(SkipWhitespace(r.rt, 3), 10);
  EXPECT_EQ(SkipWhitespace(r.rt, 0), 0);
  EXPECT_EQ(SkipWhitespace(r.rt, 12), 13);  // only blanks remain
  // This helper takes the text length, 12, as its end and not ReadEnd, so offset 12 is already out
  // of range and gives 0.
  EXPECT_EQ(SkipWhitespaceToEnd(r.rt, 12), 0);
  EXPECT_EQ(SkipWhitespaceBack(r.rt, 9), 2);
  EXPECT_EQ(SkipWhitespaceBack(r.rt, 1), 0);
  EXPECT_EQ(SkipWhitespaceBack(r.rt, r.rt.ReadEnd), 0);
  EXPECT_EQ(SkipWhitespaceBackIn(U"x", 5), 0);  // offset 1 is never returned
  EXPECT_EQ(SkipWhitespaceBackIn(U"xy  ", 9), 2);
  EXPECT_EQ(SkipLineBreaks(r.rt, 6), 10);
  EXPECT_EQ(SkipLineBreaksBack(r.rt, 9), 5);
  EXPECT_EQ(CountLineBreaks(r.rt, 6), 2);
  EXPECT_EQ(CountLineBreaksBack(r.rt, 9), 2);
  EXPECT_EQ(FindNextBlank(r.rt, 1), 3);
  EXPECT_EQ(FindNextBlank(r.rt, 12), 0);
  EXPECT_FALSE(IsBlankFrom(r.rt, 1));
  EXPECT_TRUE(IsBlankFrom(r.rt, 12));
}

TEST(ReadingUnits, LineBreakPairs) {
  const std::pair<const char*, int32_t> cases[] = {
      {"\r\n\r", 2}, {"\n\r", 1}, {"\v\n", 1}, {"\v\r", 1}, {"\r\r", 2}, {"\n\n", 2}, {"\r\v", 2}};
  // Only some pairs make one break. A vertical tab joins a following "\r" or "\n", but "\r\v" is
  // two breaks, and so is the same character twice.
  for (const auto& [text, count] : cases) {
    Reader r(std::string(text) + "x");
    EXPECT_EQ(CountLineBreaks(r.rt, 1), count) << ::testing::PrintToString(text);
  }
}

TEST(ReadingUnits, DispatchBoundsByTheLimit) {
  Reader r("One two. Three four.");
  EXPECT_EQ(FindEndOfUnit(r.rt, 1, kUnitWord, true), 4);
  EXPECT_EQ(FindEndOfUnit(r.rt, 1, kUnitSentence, true), 9);
  // An unknown unit code is read as a sentence, hence the same 9 as in the call above.
  EXPECT_EQ(FindEndOfUnit(r.rt, 1, 42, true), 9);
  EXPECT_EQ(FindEndOfUnit(r.rt, 0, kUnitWord, true), 0);
  EXPECT_EQ(FindEndOfUnit(r.rt, r.rt.ReadEnd, kUnitWord, true), 0);
  EXPECT_EQ(FindBeginOfUnit(r.rt, 12, kUnitSentence), 10);
  // A language run has no begin finder of its own, so the begin of the sentence is given.
  EXPECT_EQ(FindBeginOfUnit(r.rt, 12, kUnitLanguageRun), 10);
  EXPECT_EQ(FindBeginOfUnit(r.rt, 12, kUnitWord), 10);
  EXPECT_EQ(FindBeginOfUnit(r.rt, 0, kUnitWord), 0);
}

}  // namespace
}  // namespace Reading
