// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "controls/speech/rtfmassager.h"
#include "platform/testing/rtfcases.h"

namespace {

using vocalon::CInsertMarksRTFMassager;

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

// The body text of an RTF, as the tokenizer reads it.
std::string PlainText(std::string_view rtf) {
  struct Body : vocalon::CRTFParser {
    std::string text;
    bool OnText(std::string_view t) override {
      if (Destination() == "rtf") text += t;
      return true;
    }
  } body;
  body.Open(rtf);
  body.Parse(-1);
  return body.text;
}

std::string Doubled(std::string_view text) {
  std::string out;
  for (char c : text) out += c == ' ' ? std::string("  ") : std::string(1, c);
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
      // "\\~" begins a text of its own: its blank is not doubled.
      {"{\\rtf1 a\\~b\\_c}", true, "{\\rtf1 a b-c}"},
      {"a\\'00b", true, "a\\'00b"},
      {"a\\\\b\\{c\\}", true, "a\\\\b\\{c\\}"},
      // Non-ASCII text goes out as escapes.
      {"\\'e9", true, "\\'e9"},
      {"caf\xc3\xa9", true, "caf\\'e9"},
      {"\\u8217\\'92", true, "\\'92"},
      {"\\u20013?", true, "\\u20013?"},
      {"\\uc0\\u20013", true, "\\uc0 \\u20013"},
      // Without fallbacks the character's escape is ended before plain text,
      // so a blank or a digit after it is neither eaten nor read into it.
      {"\\uc0\\u20013  \\u20013 1x", true, "\\uc0 \\u20013   \\u20013 1x"},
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

// The massager keeps the text of the shared cases: removing the blanks
// it doubled gives the input's text back.
TEST(RTFMassager, ReadsTheSharedCasesAlike) {
  for (const auto& c : zt::testing::kRtfTextCases) {
    const std::string doubled = Massage(c.rtf, true);
    const std::string again = Massage(doubled, false);
    EXPECT_EQ(PlainText(again), c.text) << c.rtf;
    EXPECT_EQ(PlainText(doubled), Doubled(c.text)) << c.rtf;
  }
}

}  // namespace
