// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace zt::text {
namespace {

// Tests the UTF-8 text functions on short literals with known results. Positions and lengths count
// characters and start at 1, while LeftBytes works in bytes. The groups cover malformed input,
// case folding, trimming, splitting and conversion to and from Windows-1252.
TEST(Text, CountsCharactersNotBytes) {
  EXPECT_EQ(Length("Grüße"), 5u);
  EXPECT_EQ(Length("日本語"), 3u);
  EXPECT_EQ(Mid("Grüße dich", 3, 3), "üße");
  EXPECT_EQ(Mid("日本語", 2), "本語");
  EXPECT_EQ(Left("añb", 2), "añ");
  EXPECT_EQ(Right("añb", 2), "ñb");
  EXPECT_EQ(Mid("abc", 5, 2), "");
  // The search starts at character 3, so the match at 2 is passed over and the one at 4 found.
  EXPECT_EQ(InStr("añbñ", "ñ", false, 3), 4u);
  EXPECT_EQ(InStrRev("añbñ", "ñ"), 4u);
}

TEST(Text, MalformedUtf8NeverStopsAScan) {
  const std::string bad = "a\xC3(b\xFF";
  EXPECT_FALSE(IsValidUtf8(bad));
  // Each stray byte counts as one character: a, C3, (, b and FF make 5. The bracket after C3 is
  // not swallowed as part of a sequence.
  EXPECT_EQ(Length(bad), 5u);
  EXPECT_TRUE(IsValidUtf8("ok \xEF\xBF\xBD"));  // a real U+FFFD
  EXPECT_EQ(Decode("\xF0\x9F\x98\x80").size(), 1u);
  EXPECT_EQ(Encode(Decode("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
  // Decoded into a string that held a longer text, nothing of it is left.
  std::u32string into = Decode("a much longer text than the next one");
  DecodeInto(bad, into);
  EXPECT_EQ(into, Decode(bad));
  EXPECT_EQ(into, std::u32string(U"a\uFFFD(b\uFFFD"));
}

TEST(Text, CaseWithoutRegardToScript) {
  EXPECT_TRUE(EqualsNoCase("ÄrgerLICH", "ärgerlich"));
  // Both small forms of sigma share one capital, so folding through upper case makes them equal.
  EXPECT_TRUE(EqualsNoCase("ΣΟΦΟΣ", "σοφος"));
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
  EXPECT_EQ(UCase("straße œ"), "STRAßE Œ");  // simple mapping: ß stays
  EXPECT_EQ(LCase("ÉCOLE"), "école");
  EXPECT_EQ(Fold("Software\\ZNDL"), Fold("SOFTWARE\\zndl"));
  EXPECT_EQ(Fold("ΣΟΦΟΣ Kelvin \u212A"), Fold("σοφος kELVIN k"));
  // ASCII takes a shorter way: it must fold as every other character does.
  for (int c = 1; c < 0x80; ++c) {
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(Fold(one), LCase(UCase(one))) << c;
  }
  // A name that leaves ASCII part way folds whole, its ASCII part too.
  for (const char* name : {"mnuSpellWords", "MNUSPELLWORDSANDMORETOOLS", "Mnu\u212AEY\u00C9t", "ABC\u03A3"}) {
    const std::string folded = Fold(name);
    EXPECT_EQ(folded, LCase(UCase(name))) << name;
    EXPECT_TRUE(EqualsNoCase(folded, name)) << name;
  }
  EXPECT_TRUE(StartsWithNoCase("-INSTALL", "-inst"));
  // True ignores case and finds "one" at 1. False, in the next line, passes over the small "one"
  // at 4 and finds "ONE" at 12.
  EXPECT_EQ(InStr("one and ONE", "One", true), 1u);
  EXPECT_EQ(InStr("xx one and ONE", "ONE", false), 12u);
  EXPECT_EQ(ReplaceAll("aXbxc", "x", "-", true), "a-b-c");
}

TEST(Text, TrimRemovesBlanksOnly) {
  // A tab is not a blank here, so it stays, and so does the space before it.
  EXPECT_EQ(Trim("  a b \t "), "a b \t");
  EXPECT_EQ(LTrim("   "), "");
}

TEST(Text, TrimAnyTakesOnlyTheSetFromEitherEnd) {
  struct Case {
    // In the last row C2 A0 is a no-break space, which is not in the ASCII set, so neither of its
    // bytes may be cut off.
    std::string_view in, set, both, left, right;
  } cases[] = {
      {" \t a b \r\n", kAsciiWhite, "a b", "a b \r\n", " \t a b"},
      {"\r\n", kAsciiWhite, "", "", ""},
      {"", kAsciiWhite, "", "", ""},
      {"//x/y//", "/", "x/y", "x/y//", "//x/y"},
      {"\xC2\xA0x", kAsciiWhite, "\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimAny(c.in, c.set), c.both) << c.in;
    EXPECT_EQ(LTrimAny(c.in, c.set), c.left) << c.in;
    EXPECT_EQ(RTrimAny(c.in, c.set), c.right) << c.in;
  }
  // A name cut to fit never ends in half a character.
  EXPECT_EQ(LeftBytes("ab\u00e9c", 3), "ab");
  // é takes two bytes: a limit of 3 would split it, so only "ab" is kept, while 4 holds it whole.
  EXPECT_EQ(LeftBytes("ab\u00e9c", 4), "ab\u00e9");
  EXPECT_EQ(LeftBytes("ab", 9), "ab");
}

TEST(Text, SplitKeepsEmptyFields) {
  EXPECT_EQ(Split("a||b|", "|"), (std::vector<std::string>{"a", "", "b", ""}));
  // Empty input gives one empty field, not an empty list.
  EXPECT_EQ(Split("", "|"), (std::vector<std::string>{""}));
}

TEST(Text, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Windows-1252 assigns no character to a few byte values; these must survive the round trip too.
  EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
  EXPECT_EQ(FromCp1252("\x80\x8C\x9C\xE9"), "€Œœé");
  EXPECT_EQ(Cp1252Code(U'Œ'), 140);
  EXPECT_EQ(Cp1252Code(U'œ'), 156);
  // A character outside the code page becomes a question mark, code 63.
  EXPECT_EQ(Cp1252Code(U'Ж'), 63);
  EXPECT_EQ(ToCp1252("Жé"), "?\xE9");
}

}  // namespace
}  // namespace zt::text
