// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "controls/speech/rtfmassager.h"
#include "controls/speech/rtftokenizer.h"

namespace {

using vocalon::CInsertMarksRTFMassager;
using vocalon::CRTFTokenizer;
using vocalon::RTFToken;
using vocalon::RTFTokenType;

// Tokens as one text: W:name[param] for control words and symbols, {, },
// T"text", B<n>, BAD.
std::string Tokens(std::string_view rtf) {
  CRTFTokenizer tok(rtf);
  RTFToken t;
  std::string out;
  while (tok.Next(t)) {
    if (!out.empty()) out += ' ';
    switch (t.Type) {
      case RTFTokenType::ControlWord:
        out += "W:" + t.Text;
        if (t.HasParameter) out += "[" + std::to_string(t.Parameter) + "]";
        break;
      case RTFTokenType::Group: out += t.Text; break;
      case RTFTokenType::Text: out += "T\"" + t.Text + "\""; break;
      case RTFTokenType::Binary: out += "B<" + t.Data + ">"; break;
      case RTFTokenType::BadToken: out += "BAD"; break;
    }
  }
  return out;
}

struct TokenCase {
  const char* rtf;
  const char* tokens;
};

TEST(RTFTokenizer, TableOfInputs) {
  const TokenCase cases[] = {
      {"{\\rtf1 hi}", "{ W:rtf[1] T\"hi\" }"},
      {"\\b0\\i-5 x", "W:b[0] W:i[-5] T\"x\""},
      {"\\par\r\nnext", "W:par T\"next\""},
      {"\\\r\n", "W:\r"},
      {"\\*\\| \\:", "W:* W:| T\" \" W::"},
      {"a\\\\b\\{c\\}", "T\"a\\b{c}\""},
      {"\\'e9t\\'E9", "T\"ét\xc3\xa9\""},
      {"\\'93q\\'94", "T\"\u201Cq\u201D\""},
      {"\\~\\_", "T\" \" T\"-\""},
      {"x\r\ny", "T\"xy\""},
      // Unicode escapes drop their fallback characters.
      {"\\u8217\\'92s", "T\"\u2019s\""},
      {"\\u8217?s", "T\"\u2019s\""},
      {"\\uc2\\u8217??s", "W:uc[2] T\"\u2019s\""},
      {"\\uc0\\u8217?", "W:uc[0] T\"\u2019?\""},
      {"\\u8217\\{", "T\"\u2019\""},
      {"\\u8217\\par x", "T\"\u2019\" W:par T\"x\""},
      // Characters beyond one code page, and beyond 16 bits.
      {"\\u20013?\\u25991?", "T\"\u4E2D\" T\"\u6587\""},
      {"\\u-10179?\\u-8704?", "T\"\U0001F600\""},
      // The fallback count belongs to its group.
      {"{\\uc0 }\\u8217?", "{ W:uc[0] } T\"\u2019\""},
      {"\\bin3 {}\\x", "B<{}\\> T\"x\""},
      {"\\bin9 ab", "BAD T\"ab\""},
      {"\\li5x", "BAD T\"x\""},
      {"\\", "W:"},
      // Raw UTF-8 is read as such; a lone high byte as Windows-1252.
      {"caf\xc3\xa9 \xe9", "T\"café é\""},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.rtf;
}

struct MassageCase {
  const char* rtf;
  bool insert;
  const char* out;
};

std::string Massage(std::string_view rtf, bool insert, int32_t* selStart = nullptr,
                    int32_t* selEnd = nullptr) {
  std::string out;
  CInsertMarksRTFMassager m(out, insert, selStart ? *selStart : 0, selEnd ? *selEnd : 0);
  EXPECT_TRUE(m.Open(rtf));
  EXPECT_FALSE(m.Open(rtf));  // already open
  m.Parse(-1);
  if (selStart) *selStart = m.SelStart();
  if (selEnd) *selEnd = m.SelEnd();
  return out;
}

TEST(RTFMassager, TableOfInputs) {
  const MassageCase cases[] = {
      {"{\\rtf1 one two\\par three}", true, "{\\rtf1 one  two\\par three}"},
      {"{\\rtf1 one  two\\par three}", false, "{\\rtf1 one two\\par three}"},
      {"{\\rtf1 a   b}", false, "{\\rtf1 a  b}"},
      // A space at the start of a text token is never doubled or dropped.
      {"{\\rtf1 x\\b  y}", true, "{\\rtf1 x\\b  y}"},
      {"{\\rtf1 \\par  a b}", true, "{\\rtf1 \\par  a  b}"},
      // A control word is always followed by one space.
      {"\\par\r\nx", true, "\\par x"},
      {"\\\r\nx", true, "\\par x"},
      {"{\\b1\\i0 x}", true, "{\\b1 \\i0 x}"},
      {"\\*\\-", true, "\\*\\-"},
      {"\\~\\_", true, " -"},
      {"a\\\\b\\{c\\}", true, "a\\\\b\\{c\\}"},
      // Non-ASCII text goes out as escapes.
      {"\\'e9", true, "\\'e9"},
      {"caf\xc3\xa9", true, "caf\\'e9"},
      {"\\u8217\\'92", true, "\\'92"},
      {"\\u20013?", true, "\\u20013?"},
      {"\\uc0\\u20013", true, "\\uc0 \\u20013"},
      {"\\u-10179?\\u-8704?", true, "\\u-10179?\\u-8704?"},
      {"{\\colortbl\\red255;\\'e9}", true, "{\\colortbl \\red255 ;\\'e9}"},
      // Font and style names are copied as they stand.
      {"{\\fonttbl{\\f0 Times New Roman;}}", true, "{\\fonttbl {\\f0 Times New Roman;}}"},
      {"{\\stylesheet{\\s1 Heading One;}}x y", true, "{\\stylesheet {\\s1 Heading One;}}x  y"},
      {"{\\info{\\title A b}}", true, "{\\info {\\title A  b}}"},
      {"\\bin2 \x01\x02 a b", true, "\\bin2 \x01\x02 a  b"},
  };
  for (const MassageCase& c : cases) EXPECT_EQ(Massage(c.rtf, c.insert), c.out) << c.rtf;
}

TEST(RTFMassager, SelectionIsCarriedAcross) {
  struct Case {
    const char* rtf;
    bool insert;
    int32_t start, end;
    int32_t mappedStart, mappedEnd;
  };
  const Case cases[] = {
      {"{\\rtf1 one two\\par three}", true, 4, 0, 5, 0},
      // A paragraph end counts two.
      {"{\\rtf1 one two\\par three}", true, 9, 11, 10, 12},
      {"{\\rtf1 a b c}", true, 2, 5, 3, 7},
      {"{\\rtf1 a  b  c}", false, 3, 7, 2, 5},
      // Font names take no position.
      {"{\\fonttbl{\\f0 Arial;}}a b", true, 2, 0, 3, 0},
      // A position never reached stays as it was.
      {"{\\rtf1 a b}", true, 50, 60, 50, 60},
  };
  for (const Case& c : cases) {
    int32_t s = c.start, e = c.end;
    Massage(c.rtf, c.insert, &s, &e);
    EXPECT_EQ(s, c.mappedStart) << c.rtf;
    EXPECT_EQ(e, c.mappedEnd) << c.rtf;
  }
}

TEST(RTFMassager, UnbalancedGroupEndStopsAfterWritingIt) {
  std::string out;
  CInsertMarksRTFMassager m(out, true, 0, 0);
  ASSERT_TRUE(m.Open("a}b c"));
  EXPECT_FALSE(m.Parse(-1));
  EXPECT_EQ(out, "a}");
}

TEST(RTFMassager, ParseCountsTokens) {
  std::string out;
  CInsertMarksRTFMassager m(out, true, 0, 0);
  ASSERT_TRUE(m.Open("{\\b x}"));
  EXPECT_TRUE(m.Parse(2));
  EXPECT_EQ(out, "{\\b ");
  EXPECT_TRUE(m.Parse(-1));
  EXPECT_EQ(out, "{\\b x}");
}

}  // namespace
