// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/conversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/speech/lettertable.h"
#include "platform/core/errors.h"

namespace {

using namespace vocalon;

// Checks punctuation conversion, single replacement rules, and collections of rules. Names()
// builds the table of spoken names that the punctuation table and the combined punctuation and
// match test pass in. Two tests walk tables of cases and print the input of a failing row, so a
// new case needs just a new row. The collection tests work on a shared ConversionArray, either
// through views of it or by applying its rules to a text.
LetterTable Names() {
  LetterTable t;
  for (const char* line : {".:period", ",:comma", "!:bang", "(:open", "):close", "$:dollar",
                           "\u2019:apostrophe", "\u00BF:inverted question"})
    t.AddLine(line);
  return t;
}

// The fields expand and eliminate are bit masks of punctuation classes, and 0 turns that step off.
// The result is compared exactly, blanks included.
struct PunctCase {
  const char* text;
  int32_t expand;
  int32_t eliminate;
  const char* result;
};

TEST(ConvertPunctuation, TableOfTexts) {
  const LetterTable names = Names();
  // A named full stop keeps its mark before a blank or at the end ("Hi. You" gives "Hi period.
  // You") but loses it between digits. An eliminated character leaves a blank in "x-ray" but
  // nothing at the start of the text or after a blank, so "1,000" without digits shrinks to a
  // comma and one blank.
  const PunctCase cases[] = {
      {"Hello.", pnSentence, 0, "Hello period."},
      {"3.14", pnSentence, 0, "3 period 14"},
      {"Hi. You", pnSentence, 0, "Hi period. You"},
      {"Wait...", pnSentence, 0, "Wait period. period. period."},
      {"(x)", pnBrackets, 0, " open x close "},
      {"$5", pnSpecial, 0, " dollar 5"},
      {"\u00BFQu\u00E9?", pnSentence, 0, " inverted question Qu\u00E9?"},
      // Not in the table: the character stays.
      {"a;b", pnSentence, 0, "a;b"},
      {"say \"hi\" now", 0, pnQuotes, "say hi  now"},
      {"don't 'quote'", 0, pnSpecial, "don't quote "},
      {"x-ray", 0, pnSpecial, "x ray"},
      {"a, b.", 0, pnSentence, "a  b "},
      {"1,000", 0, pnDigits, ", "},
      // Speech tags pass through untouched.
      {"a \\mrk=5\\ b.", 0, pnSentence | pnSpecial, "a \\mrk=5\\ b "},
      {"\\Emp=1\\x\\Emp=0\\", 0, pnSpecial, "\\Emp=1\\x\\Emp=0\\"},
      {"\\Eng;x=1\\!", 0, pnSentence, "\\Eng;x=1\\"},
      // Other backslashes are ordinary characters.
      {"a\\b", 0, pnSpecial, "a b"},
      {"\\mrk=5", 0, pnSpecial, "mrk 5"},
      // The high Western characters are special and high-bit.
      {"5\u00D72", 0, pnHighBitChars, "5 2"},
      {"caf\u00E9", 0, pnHighBitChars | pnSpecial, "caf\u00E9"},
  };
  for (const PunctCase& c : cases)
    EXPECT_EQ(ConvertPunctuation(c.text, c.expand, c.eliminate, &names), c.result) << c.text;
  // Without a table there is no name to put in, so the text stays as it was.
  EXPECT_EQ(ConvertPunctuation("Hi.", pnSentence, 0, nullptr), "Hi.");
}

// The classes are not simply nested: the curly apostrophe counts as a quote alone, while the
// bullet is both special and high-bit. A Chinese character has no class, so being outside ASCII is
// not enough for pnHighBitChars.
TEST(ConvertPunctuation, ClassesOfCharacters) {
  EXPECT_EQ(PunctuationClasses('7'), pnDigits);
  EXPECT_EQ(PunctuationClasses('\''), pnSpecial);
  EXPECT_EQ(PunctuationClasses(U'\u2019'), pnQuotes);
  EXPECT_EQ(PunctuationClasses(U'\u2022'), pnSpecial | pnHighBitChars);
  EXPECT_EQ(PunctuationClasses('a'), 0);
  EXPECT_EQ(PunctuationClasses(U'\u4E2D'), 0);
}

struct RuleCase {
  const char* match;
  const char* with;
  bool caseSensitive;
  bool wholeWord;
  const char* text;
  const char* result;
};

// Pins the edges of matching. An empty match changes nothing, and a whole word may end at a full
// stop but not inside "cats". Removing "ab" from "aabb" leaves "ab", since the text joined by a
// removal is not searched again. Case is ignored for É, yet ß does not match SS, and 日本 within 日本語
// is not a whole word.
TEST(ConversionRule, TableOfRules) {
  const RuleCase cases[] = {
      {"", "x", false, false, "unchanged", "unchanged"},
      {"cat", "dog", false, true, "cat concat cats cat.", "dog concat cats dog."},
      {"dr", "Doctor", false, false, "dr Dr DR", "Doctor Doctor Doctor"},
      {"dr", "Doctor", true, false, "dr Dr DR", "Doctor Dr DR"},
      // A replacement is never searched again.
      {"a", "aa", false, false, "aba", "aabaa"},
      {"ab", "", false, false, "aabb", "ab"},
      {"straße", "street", false, false, "STRASSE Straße", "STRASSE street"},
      {"ÉCOLE", "school", false, true, "école", "school"},
      {"日本", "Japan", false, true, "日本 日本語", "Japan 日本語"},
      {"xyz", "q", false, false, "xy", "xy"},
  };
  for (const RuleCase& c : cases) {
    // A new rule for each row keeps settings from carrying over.
    CConversion rule;
    rule.Match = c.match;
    rule.ReplaceWith = c.with;
    rule.CaseSensitive = c.caseSensitive;
    rule.WholeWordOnly = c.wholeWord;
    std::string text = c.text;
    rule.Apply(text, nullptr);
    EXPECT_EQ(text, c.result) << c.match << " in " << c.text;
  }
}

// "End." first becomes "End period.", and only then can the match find "period"; matching first
// would leave "End period." as the result.
TEST(ConversionRule, PunctuationComesBeforeTheMatch) {
  const LetterTable names = Names();
  CConversion rule;
  rule.ExpandPunctuation = pnSentence;
  rule.Match = "period";
  rule.ReplaceWith = "dot";
  rule.WholeWordOnly = true;
  std::string text = "End.";
  rule.Apply(text, &names);
  EXPECT_EQ(text, "End dot.");
}

TEST(ConversionCollection, LiveViewOfTheVoicesRules) {
  auto rules = std::make_shared<ConversionArray>();
  // Both collections are views of one array, so what one adds or removes the other sees at once.
  CConversionCollection a(rules), b(rules);
  auto first = a.Add();
  first->Match = "x";
  EXPECT_EQ(b.Count(), 1);
  EXPECT_EQ(b.Item(1), first);
  // Positions outside 1..Count give null, and Remove reports false without touching the array.
  EXPECT_EQ(b.Item(0), nullptr);
  EXPECT_EQ(b.Item(2), nullptr);
  EXPECT_FALSE(a.Remove(0));
  EXPECT_FALSE(a.Remove(2));
  EXPECT_EQ(a.Count(), 1);

  // Appending to itself doubles once, with copies.
  a.Append(&b);
  ASSERT_EQ(a.Count(), 2);
  // A different pointer with an equal Match shows that the rule itself was copied, not shared.
  EXPECT_NE(a.Item(2), first);
  EXPECT_EQ(a.Item(2)->Match, "x");
  EXPECT_TRUE(a.Remove(1));
  EXPECT_EQ(b.Count(), 1);

  try {
    a.Append(nullptr);
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 108);
    EXPECT_EQ(e.Description(), "The argument is not a Conversions array.");
  }
}

// The second rule works on the output of the first: "a" becomes "b", then "c". In the reverse
// order the result would be "b".
TEST(ConversionCollection, RulesApplyInOrder) {
  auto rules = std::make_shared<ConversionArray>();
  CConversionCollection c(rules);
  auto r1 = c.Add();
  r1->Match = "a";
  r1->ReplaceWith = "b";
  auto r2 = c.Add();
  r2->Match = "b";
  r2->ReplaceWith = "c";
  std::string text = "a";
  ApplyConversions(*rules, text, nullptr);
  EXPECT_EQ(text, "c");
}

}  // namespace
