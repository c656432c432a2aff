// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/textutilities.h"

#include <gtest/gtest.h>

namespace bibliant {
namespace {

TEST(Entities, DecodeTable) {
  EXPECT_EQ(DecodeEntity("&eacute;"), 233);
  EXPECT_EQ(DecodeEntity("&#233;"), 233);
  EXPECT_EQ(DecodeEntity("&#xE9;"), 233);
  EXPECT_EQ(DecodeEntity("&#XE9;"), 233);
  EXPECT_EQ(DecodeEntity("&Eacute;"), 201);
  EXPECT_EQ(DecodeEntity("&#8364;"), 128);  // the euro sign's byte
  EXPECT_EQ(DecodeEntity("&euro;"), 128);
  EXPECT_EQ(DecodeEntity("&Agrave;"), 192);
  EXPECT_EQ(DecodeEntity("&agrave;"), 224);
  EXPECT_EQ(DecodeEntity("&AGRAVE;"), 0);  // names are case-sensitive
  EXPECT_EQ(DecodeEntity("&#0;"), 0);
  EXPECT_EQ(DecodeEntity("&#;"), 0);
  EXPECT_EQ(DecodeEntity("&bogus;"), 0);
  EXPECT_EQ(DecodeEntity("&#65601;"), 'A');  // only the low 16 bits count
}

TEST(Entities, ReplaceTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"caf&eacute;", "caf\xE9"},
      {"a&bogus;b", "ab"},
      {"&amp;lt;", "&lt;"},         // a decoded ampersand is not decoded again
      {"&bogus;&amp;x", "&x"},      // after a removal the next entity still decodes
      {"AT&T sells", "AT&T sells"}, // no semicolon: unchanged
      {"AT&T sells; more", "AT more"},
      {"&#0;x&#;y", "xy"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    ReplaceEntities(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(TextUtilities, CleanAndEncode) {
  std::string s = "  The\r\n  Time\tMachine   ";
  CleanText(s);
  EXPECT_EQ(s, "The TimeMachine");
  s = "a \n b";
  CleanText(s);
  EXPECT_EQ(s, "a b");
  EXPECT_EQ(FormEncode("a b&c=d%"), "a+b%26c%3Dd%25");
  EXPECT_EQ(EncodeSearchText("war & peace"), "war%20%26%20peace");
  EXPECT_EQ(EncodeSearchText("caf\xE9/x"), "caf\xE9%2fx");
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xE9 \x80 ?");
  EXPECT_EQ(LowerAnsi("\xC9T\xC9"), "\xE9t\xE9");
}

TEST(TextUtilities, CompareNoCaseOrdersAccentsWithTheirLetter) {
  EXPECT_EQ(CompareNoCase("ABC", "abc"), 0);
  EXPECT_LT(CompareNoCase("\xE9t\xE9", "f"), 0);  // été before f
  EXPECT_GT(CompareNoCase("\xE9t\xE9", "d"), 0);
  EXPECT_LT(CompareNoCase("ab", "abc"), 0);
  EXPECT_NE(CompareNoCase("e", "\xE9"), 0);  // still a total order
  EXPECT_LT(CompareBytes("M", "m"), 0);
  EXPECT_LT(CompareBytes("ab", "abc"), 0);
}

}  // namespace
}  // namespace bibliant
