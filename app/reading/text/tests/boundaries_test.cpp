// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/boundaries.h"

#include <gtest/gtest.h>

#include "app/reading/text/tests/fixture.h"
#include "app/reading/text/units.h"

namespace Reading {
namespace {

using testing::Reader;
using testing::Units;
using Strings = std::vector<std::string>;

// Checks where words, sentences and lines begin and end in short texts. Each test builds a Reader,
// whose fake neighbours and flags decide which rules apply, then asks a finder directly or lets
// Units cut the whole text. Offsets are 1-based and an end is one past the last character, so a
// unit that runs to the end of the text ends at ReadEnd. The positions given to the fake visual
// lines are 0-based instead.
TEST(WordBoundaries, HyphenatedWordsJoinAcrossOneLineEnd) {
  struct Case {
    const char* text;
    int32_t at;
    bool join;
    int32_t begin, end;
  } cases[] = {
      {"a well-\r\nknown fact", 4, true, 3, 15},   // well-known
      {"a well-\r\nknown fact", 12, true, 3, 15},  // from "known" back to "well"
      {"a well-\r\nknown fact", 4, false, 3, 8},
      {"a well-\r\n\r\nknown", 4, true, 3, 8},     // an empty line: no join
      {"a well\xC2\xAC\r\nknown x", 4, true, 3, 15},  // the not sign joins too
      {"a well-\r\n  known x", 4, true, 3, 17},
      {"one two", 5, true, 5, 8},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    EXPECT_EQ(FindBeginOfWord(r.rt, c.at, c.join), c.begin) << c.text << " at " << c.at;
    EXPECT_EQ(FindEndOfWord(r.rt, c.at, c.join), c.end) << c.text << " at " << c.at;
  }
  // The hyphen at 7 asks for a join, but only the line break follows, so the end is ReadEnd, here
  // 10, and not 8 as without a join.
  Reader r("x well-\r\n");
  EXPECT_EQ(FindEndOfWord(r.rt, 3, true), r.rt.ReadEnd);  // nothing after the hyphen
  EXPECT_EQ(FindBeginOfWord(r.rt, 1, true), 1);
  // Offset 0 means none and comes back as 0.
  EXPECT_EQ(FindBeginOfWord(r.rt, 0, true), 0);
}

// The hyphen goes together with the line break and the blanks after it, so "infor-\n  mation"
// loses four characters. A hyphen inside a line stays, as does one with no text after its break.
TEST(WordBoundaries, RemoveHyphenJoinsTheFirstLineEndHyphen) {
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"infor-\r\nmation", U"information"},
      {U"infor-\n  mation", U"information"},
      {U"ab-\nc", U"abc"},                    // a single last character
      {U"ab-\n", U"ab-\n"},                  // nothing after the break
      {U"a-\nb c-\nd", U"ab c-\nd"},          // only the first
      {U"well-known", U"well-known"},
      {U"x\u00AC\ry", U"xy"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoveHyphen(in), out);
}

// A period after a title, within a number or after a single initial does not end a sentence, but
// the one after "5 ft." does. Closing quotes and brackets stay with their sentence. A single line
// break is passed over, while an empty line ends a sentence even without a mark.
TEST(SentenceBoundaries, AbbreviationsNumbersAndMarks) {
  struct Case {
    const char* text;
    Strings sentences;
  } cases[] = {
      {"Mr. Smith came. Then he left.", {"Mr. Smith came.", "Then he left."}},
      {"Mrs. Dr. Ms. St. Ann. Next.", {"Mrs. Dr. Ms. St. Ann.", "Next."}},
      {"It cost 3.5 dollars. Next.", {"It cost 3.5 dollars.", "Next."}},
      {"See U.S. law. Next.", {"See U.S. law.", "Next."}},
      {"Ask J. Smith. Next.", {"Ask J. Smith.", "Next."}},
      {"He is 5 ft. tall.", {"He is 5 ft.", "tall."}},
      {"Really?! Yes.", {"Really?! Yes."}},
      {"He said \"Stop.\" Then left.", {"He said \"Stop.\"", "Then left."}},
      {"No mark here  \r\n\r\nNext line", {"No mark here", "Next line"}},
      {"One line\r\ngoes on. Done.", {"One line\r\ngoes on.", "Done."}},
      {"One.\vTwo.", {"One.", "Two."}},
      {"Why? (Because.) Fine!", {"Why?", "(Because.)", "Fine!"}},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    // Units trims the outer blanks of each piece, so the two spaces after "No mark here" do not
    // show in the comparison.
    EXPECT_EQ(Units(r.rt, kUnitSentence), c.sentences) << c.text;
  }
}

// A mark and a closing quote belong to the sentence before them: 10 gives 1 and 36 gives 28. The
// blank at 37 already gives the next sentence, so the answer can lie above the offset asked for.
TEST(SentenceBoundaries, BeginsOfSentences) {
  Reader r("First one. Mr. Smith came! \"Quoted.\" Last");
  const std::pair<int32_t, int32_t> cases[] = {
      {5, 1}, {10, 1}, {13, 12}, {20, 12}, {26, 12}, {30, 28}, {36, 28}, {37, 38}, {40, 38}};
  for (const auto& [at, begin] : cases) EXPECT_EQ(FindBeginOfSentence(r.rt, at), begin) << at;
  // Offset 16 is the S of "Smith"; without this bound the answer would be 12, the M of "Mr.".
  r.rt.ReadPos = 16;  // never below the reading position
  EXPECT_EQ(FindBeginOfSentence(r.rt, 20), 16);
}

TEST(SentenceBoundaries, LineBreaksNeverEndASentenceOnAnImagePage) {
  Reader r;
  r.layer.AddLine({"No", "mark"}, 100, 100, 30);
  r.layer.AddLine({"next", "line"}, 100, 300, 30);
  r.UsePage();
  EXPECT_EQ(FindEndOfSentence(r.rt, 1), r.rt.ReadEnd);
  // SetText leaves ReadingFromImage set, so this is still an image page and even the empty line is
  // passed over.
  r.SetText("No mark\r\n\r\nnext");
  EXPECT_EQ(FindEndOfSentence(r.rt, 1), r.rt.ReadEnd);
}

TEST(SentenceBoundaries, IsAbbreviationAt) {
  const std::pair<const char*, bool> cases[] = {
      {"Mr.", true}, {"Mrs.", true}, {"a St.", true}, {"x e.g.", true}, {"an A.", true},
      {"ft.", true},  // two letters at the start count from offset 1
      {"5 ft.", false}, {"the end.", false}, {"the Dr.", true}};
  for (const auto& [text, abbreviation] : cases) {
    Reader r(text);
    // The length is also the 1-based offset of the last character, here the period: 3 for "Mr.".
    const auto at = r.rt.ReadingStringLength;
    EXPECT_EQ(IsAbbreviationAt(r.rt, at), abbreviation) << text;
  }
}

// The first line has 10 characters, so its end is the carriage return at 11. The second line
// begins at 12, the line feed, one before its first letter.
TEST(LineBoundaries, ImagePagesUseLineBreaks) {
  Reader r("first line\r\nsecond line");
  r.rt.ReadingFromImage = true;
  EXPECT_EQ(FindBeginOfLine(r.rt, 5), 1);
  EXPECT_EQ(FindBeginOfLine(r.rt, 15), 12);  // the line break itself
  EXPECT_EQ(FindEndOfLine(r.rt, 1), 11);
  EXPECT_EQ(FindEndOfLine(r.rt, 14), r.rt.ReadEnd);
}

TEST(LineBoundaries, TextUsesTheVisualLines) {
  // "aaa bbb ccc dd" wrapped after "aaa " and "bbb ".
  Reader r("aaa bbb ccc dd\r\nee");
  r.rt.Near.Lines = &r.lines;
  // Positions 0, 4, 8 and 16 are reading offsets 1, 5, 9 and 17.
  r.lines.starts = {0, 4, 8, 16};
  r.lines.length = 18;
  EXPECT_EQ(FindEndOfLine(r.rt, 1), 4);  // the wrapping blank
  EXPECT_EQ(FindEndOfLine(r.rt, 5), 8);
  EXPECT_EQ(FindEndOfLine(r.rt, 9), 15);  // the paragraph end
  EXPECT_EQ(FindBeginOfLine(r.rt, 6), 5);
  EXPECT_EQ(FindBeginOfLine(r.rt, 2), 1);
  EXPECT_EQ(Units(r.rt, kUnitLine), (Strings{"aaa", "bbb", "ccc dd", "ee"}));
  // The visual lines are still set, yet the end moves from 4 to the carriage return at 15.
  r.window.browserPage = true;  // a browser page: line breaks only
  EXPECT_EQ(FindEndOfLine(r.rt, 1), 15);
}

TEST(LineBoundaries, LineHeightIs27TimesTheLargestSize) {
  Reader r("abcdefgh");
  r.rt.Near.Lines = &r.lines;
  r.lines.starts = {0, 4};
  r.lines.length = 8;
  // With no sizes listed the fake answers 12 points for each position, and 27 * 12 = 324.
  EXPECT_EQ(LineHeight(r.rt, 0), 324);
  r.lines.sizes = {30, 12, 12, 12, 12};  // the line's first character is not examined
  EXPECT_EQ(LineHeight(r.rt, 0), 324);
  // Position 4 starts the second line, and its 20 points give 27 * 20 = 540.
  r.lines.sizes = {12, 12, 12, 12, 20};  // the next line's first one is
  EXPECT_EQ(LineHeight(r.rt, 0), 540);
  r.rt.Near.Lines = nullptr;
  EXPECT_EQ(LineHeight(r.rt, 0), 0);
}

}  // namespace
}  // namespace Reading
