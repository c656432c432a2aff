// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/phrases.h"

#include <gtest/gtest.h>

#include "app/reading/text/tests/fixture.h"

namespace Reading {
namespace {

using testing::Reader;
using testing::Units;
using Strings = std::vector<std::string>;

// The expected phrases show the rules at work. A comma cuts even after one word ("Yes,"), but a
// short sentence such as "Go to bed." stays whole. "and or" is cut once, before the first of the
// two. The points in "A.1" and "3.5" end nothing. A closing quote stays with the comma before it.
TEST(Phrases, SentencesCutIntoPhrases) {
  struct Case {
    const char* text;
    Strings phrases;
  } cases[] = {
      {"The cat sat on the mat.", {"The cat sat", "on the mat."}},
      {"Go to bed.", {"Go to bed."}},
      {"Yes, I did.", {"Yes,", "I did."}},
      {"Figure A.1 shows it.", {"Figure A.1", "shows it."}},
      {"It is 3.5 m.", {"It is 3.5 m."}},
      {"We want bread and or butter.", {"We want bread", "and or butter."}},
      {"We Come By Car.", {"We Come By Car."}},
      {"We Come By Car by the way.", {"We Come", "By Car", "by the way."}},
      {"We came in, then left.", {"We came in,", "then left."}},
      {"We went to town.", {"We went to town."}},
      {"Came in, then we left.", {"Came in,", "then we left."}},  // "Came" alone runs on
      {"(Aside) we said more.", {"(Aside)", "we said more."}},
      {"He ran -- then stopped.", {"He ran --", "then stopped."}},
      {"She said, \"Come here,\" and went.", {"She said,", "\"Come here,\"", "and went."}},
      {"Tea for two.", {"Tea for two."}},
      {"Bread and butter. Jam for tea.", {"Bread and butter.", "Jam for tea."}},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    EXPECT_EQ(Units(r.rt, kUnitPhrase), c.phrases) << c.text;
  }
}

TEST(Phrases, BeginOfThePhraseHoldingAnOffset) {
  Reader r("The cat sat on the mat. Yes, I did.");
  const std::pair<int32_t, int32_t> cases[] = {{2, 1}, {9, 1}, {13, 13}, {20, 13}, {26, 25}, {31, 30}};
  for (const auto& [at, begin] : cases) EXPECT_EQ(FindBeginOfUnit(r.rt, at, kUnitPhrase), begin) << at;
}

TEST(Phrases, WorkingTablesHoldWhatTheSentenceHolds) {
  Reader r;
  // The tables are cut down to what this sentence holds. Entry 0 stays as an empty text, so real
  // entries count from 1. The marks keep the order of their list and not that of the sentence,
  // where the comma comes first. "for" is both a conjunction and a preposition and appears in both
  // tables.
  RuleOutMatches(r.rt, U"Go for it, or not: By then.");
  EXPECT_EQ(r.rt.Phrases.Marks, (std::vector<std::u32string>{U"", U".", U",", U":"}));
  EXPECT_EQ(r.rt.Phrases.Conjunctions, (std::vector<std::u32string>{U"", U"for", U"or"}));
  EXPECT_EQ(r.rt.Phrases.Prepositions, (std::vector<std::u32string>{U"", U"for"}));  // "By" is no "by"
  EXPECT_EQ(r.rt.Phrases.Brackets, (std::vector<std::u32string>{U""}));
}

// The arguments are an offset counted from 1 and a length. The word must have no letter or hyphen
// touching it on either side, and the end of the text counts as a free side.
TEST(Phrases, WordTests) {
  Reader r("at cat at-home \xC3\xA9in at");
  EXPECT_FALSE(IsStandAloneWord(r.rt, 1, 2));  // the first character stands before itself
  EXPECT_FALSE(IsStandAloneWord(r.rt, 5, 2));   // inside "cat"
  EXPECT_FALSE(IsStandAloneWord(r.rt, 8, 2));   // before a hyphen
  EXPECT_FALSE(IsStandAloneWord(r.rt, 17, 2));  // after an accented letter
  EXPECT_TRUE(IsStandAloneWord(r.rt, 20, 2));   // at the very end
  EXPECT_TRUE(ContainsWhiteSpace(U"a\tb"));
  EXPECT_FALSE(ContainsWhiteSpace(U"a\u00A0b"));
  for (int code : {33, 34, 40, 41, 44, 46, 58, 59, 63}) EXPECT_TRUE(IsPhrasePunctuationCode(code));
  // Apostrophe, hyphen, square brackets and underscore are not in this set. "He ran --" is still
  // cut after its dashes, so that cut cannot come from this test.
  for (int code : {39, 45, 91, 93, 95}) EXPECT_FALSE(IsPhrasePunctuationCode(code));
}

TEST(Phrases, AnEndNeverComesBeforeItsStart) {
  Reader r("  , and so on.");
  // A caller that steps from each end to the next phrase would loop forever if an end were not
  // past its start. The text begins with blanks and a lone comma, where there is no word to move
  // over.
  for (int32_t p = 1; p < r.rt.ReadEnd; ++p) EXPECT_GT(FindEndOfPhrase(r.rt, p), p) << p;
}

}  // namespace
}  // namespace Reading
