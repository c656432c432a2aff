// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/lexicalmodule.h"

#include <gtest/gtest.h>

namespace LexicalModule {
namespace {

// Checks the text helpers for words and lines: stripping punctuation, hyphen tests, replacing the
// first match, and counting lines. Several cases use accented letters and other scripts, because a
// letter of more than one byte has to be treated as one letter.
TEST(LexicalModule, Strips) {
  // Leading stripping leaves at least the last character, so "--" becomes "-"; trailing stripping
  // may then empty the text.
  struct Case {
    const char* in;
    const char* leading;
    const char* both;
  } cases[] = {
      {"...Hello!", "Hello!", "Hello"},
      {"--", "-", ""},
      {"-", "-", ""},
      {"", "", ""},
      {"«élan»", "élan»", "élan"},
      {"'œuvre¬", "œuvre¬", "œuvre"},
      {"\"Œil-\"", "Œil-\"", "Œil"},
      {"(42)", "42)", "42"},
      // Words of other scripts are words, not punctuation.
      {"«Γειά»", "Γειά»", "Γειά"},
      {"—Привет!", "Привет!", "Привет"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripLeadingNonAlphanumerics(c.in), c.leading) << c.in;
    EXPECT_EQ(StripTrailingNonAlphanumerics(StripLeadingNonAlphanumerics(c.in)), c.both) << c.in;
  }
  EXPECT_EQ(StripTrailingNonAlphanumerics("-"), "");
}

TEST(LexicalModule, Hyphens) {
  EXPECT_TRUE(EndsWithHyphen("ex-"));
  EXPECT_TRUE(EndsWithHyphen("ex¬"));
  EXPECT_FALSE(EndsWithHyphen(""));
  EXPECT_TRUE(LowerCaseBeforeHyphen("ab-"));
  EXPECT_FALSE(LowerCaseBeforeHyphen("AB-"));
  // One letter before the hyphen is not enough, although it is lower case.
  EXPECT_FALSE(LowerCaseBeforeHyphen("b-"));
  EXPECT_TRUE(LowerCaseBeforeHyphen("aœ-"));
  EXPECT_FALSE(LowerCaseBeforeHyphen("aŒ-"));
}

TEST(LexicalModule, ReplaceFirst) {
  EXPECT_EQ(ReplaceFirst("One and one", "one", "two"), "two and one");
  // An empty search text matches at the start, so the replacement is put in front.
  EXPECT_EQ(ReplaceFirst("abc", "", "X"), "Xabc");
  EXPECT_EQ(ReplaceFirst("", "a", "X"), "");
  EXPECT_EQ(ReplaceFirst("abc", "zz", "X"), "abc");
  // Case is ignored for ü, but ß does not match SS.
  EXPECT_EQ(ReplaceFirst("Grüße", "ÜSS", "x"), "Grüße");
  EXPECT_EQ(ReplaceFirst("Grüße", "ÜSE", "x"), "Grüße");
  EXPECT_EQ(ReplaceFirst("Grüße", "ÜßE", "[]"), "Gr[]");
}

TEST(LexicalModule, BlankAndLines) {
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \t\r\n"));
  EXPECT_FALSE(IsBlankText("\xC2\xA0"));  // no-break space
  EXPECT_EQ(CountLines(""), 1);
  EXPECT_EQ(CountLines("a\r\nb\r\nc"), 3);
  // Only CR LF separates lines, so a lone line feed adds none; the count is the pairs plus one.
  EXPECT_EQ(CountLines("a\nb"), 1);
}

}  // namespace
}  // namespace LexicalModule
