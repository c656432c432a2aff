// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/richtextparser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/testing/rtfcases.h"

namespace Docuvant {
namespace {

// Words joined by "|", each followed by "/sentence" when not 1 and
// "@row.cell" inside a table.
std::string Describe(const CParsedTextResults& r) {
  std::ostringstream out;
  // With no words the last number lies below the first, so the loop doesn't run and the result is
  // empty.
  for (int32_t w = r.GetFirstWord(); w <= r.GetLastWord(); ++w) {
    if (w > r.GetFirstWord()) out << '|';
    out << r.GetWordText(w);
    if (r.GetWordSentence(w) != 1) out << '/' << r.GetWordSentence(w);
    if (r.GetWordInTable(w)) {
      out << '@' << r.GetWordRow(w) << '.' << r.GetWordCell(w);
    }
  }
  return out.str();
}

struct LayerCase {
  const char* name;
  const char* rtf;
  const char* words;
  bool whole;  // read without damage
};

class TextLayer : public ::testing::TestWithParam<LayerCase> {};

// The words are checked for damaged input too: what was read before or around the damage must be
// kept. An error text is present exactly when Parse returns false.
TEST_P(TextLayer, GivesTheWords) {
  CRichTextParser p;
  const bool ok = p.Parse(GetParam().rtf);
  EXPECT_EQ(Describe(p), GetParam().words);
  EXPECT_EQ(ok, GetParam().whole) << p.Error();
  EXPECT_EQ(p.Error().empty(), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayer,
    ::testing::Values(
        LayerCase{"Empty", "", "", true},
        LayerCase{"TwoSentences", "{\\rtf1 One two. Three}",
                  "One|two.|Three/2", true},
        LayerCase{"OptionalHyphenJoins", "{\\rtf1 exam\\-\\softline ple}",
                  "example", true},
        LayerCase{"SoftlineSplits", "{\\rtf1 exam\\softline ple}", "exam|ple",
                  true},
        LayerCase{"TabSplitsEvenAfterHyphen", "{\\rtf1 exam\\-\\tab ple}",
                  "exam|ple", true},
        LayerCase{"TextBreaksTheHyphen", "{\\rtf1 exam\\-x\\softline ple}",
                  "examx|ple", true},
        LayerCase{"FormattingGroupInsideWord", "{\\rtf1 A{\\b B}C}", "ABC",
                  true},
        LayerCase{"LineIsNoSeparator", "{\\rtf1 A\\line B}", "AB", true},
        LayerCase{"CrLfInTextDropped", "{\\rtf1 A\r\nB}", "AB", true},
        LayerCase{"TildeSeparates", "{\\rtf1 a\\~b}", "a|b", true},
        LayerCase{"NbspJoins", "{\\rtf1 a\\'a0b}", "a\xC2\xA0" "b", true},
        LayerCase{"UnicodeSkipsFallback", "{\\rtf1 \\u8220?x}",
                  "\xE2\x80\x9Cx", true},
        LayerCase{"UcZeroKeepsFallback", "{\\rtf1 \\uc0\\u8220?x}",
                  "\xE2\x80\x9C?x", true},
        LayerCase{"NegativeUnicode", "{\\rtf1 \\u-3913?}", "\xEF\x82\xB7",
                  true},
        LayerCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}",
                  "\xF0\x9F\x98\x80", true},
        LayerCase{"HexByteIsWindows1252", "{\\rtf1 caf\\'e9 \\'80}",
                  "caf\xC3\xA9|\xE2\x82\xAC", true},
        LayerCase{"EscapedBraces", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d", true},
        LayerCase{"IgnoredDestinations",
                  "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title T}}"
                  "{\\pict 0102}{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt "
                  "link}}{\\pntext 1.}{\\*\\unknown dest}Body}",
                  "Body", true},
        LayerCase{"Bullet", "{\\rtf1 \\bullet  x}", "\xC2\xB7|x", true},
        LayerCase{"TableCells",
                  "{\\rtf1 \\trowd A\\cell\\cell B\\cell\\row after}",
                  "A@1.1|B/2@1.2|after/3", true},
        LayerCase{"ParagraphsEndSentences", "{\\rtf1 a\\par b\\par}", "a|b/2",
                  true},
        LayerCase{"BinarySkipped", "{\\rtf1 a{\\*\\x\\bin3 }}}}b}", "ab", true},
        LayerCase{"LoneCloseBraceAfterBody", "{\\rtf1 a b}}", "a|b", false},
        LayerCase{"UnclosedBodyKeepsLastWord", "{\\rtf1 a b", "a|b", false},
        LayerCase{"BinTooShort", "{\\rtf1 a\\bin99 b}", "ab", false},
        // The damaged control word is dropped with the letter glued to it.
        LayerCase{"LetterAfterParameter", "{\\rtf1 a b \\fs24x c}", "a|b|c", false},
        LayerCase{"StopsAtZeroByte", "{\\rtf1 a}\0}}}", "a", true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The words are joined again with one space, so a case's text has single spaces whatever separated
// the words in the RTF. Each case needs a fresh parser, as one takes a single input only.
TEST(RichTextParser, ReadsTheSharedCasesAlike) {
  for (const auto& c : zt::testing::kRtfTextCases) {
    CRichTextParser p;
    EXPECT_TRUE(p.Parse(c.rtf)) << c.rtf << ": " << p.Error();
    std::string words;
    for (int32_t w = p.GetFirstWord(); w <= p.GetLastWord(); ++w)
      words += (words.empty() ? "" : " ") + p.GetWordText(w);
    EXPECT_EQ(words, c.text) << c.rtf;
  }
}

// Boxes are collected until the next word takes them, so both boxes before "Hello" go to word 1,
// and the one inside the bold group goes to "world".
TEST(RichTextParser, ZndrBoxesBelongToTheNextWord) {
  CRichTextParser p;
  ASSERT_TRUE(p.Parse(
      "{\\rtf1 {\\*\\zndr 120,40,180,62|190,40,230,62}Hello "
      "{\\b{\\*\\zndr 1,2,3,4}world} {\\fonttbl{\\*\\zndr 9,9,9,9}}x"
      "{\\*\\zndr 5,6,7}y}"));
  // Asserted first, because the boxes and texts below are fetched by word number.
  ASSERT_EQ(p.GetWordCount(), 3);
  const std::vector<Rect> hello = {{120, 40, 180, 62}, {190, 40, 230, 62}};
  EXPECT_EQ(p.GetWordRects(1), hello);
  EXPECT_EQ(p.GetWordRects(2), std::vector<Rect>({{1, 2, 3, 4}}));
  // A box inside another destination is ignored; an incomplete one dropped.
  EXPECT_EQ(p.GetWordText(3), "xy");
  EXPECT_TRUE(p.GetWordRects(3).empty());
}

// Closing the body adds two line breaks to the plain text. The reading text also gets a closing
// mark one past the last word, here 3 after two words, which shows when the voice has finished the
// last word.
TEST(RichTextParser, BodyCloseFinishesTheTexts) {
  CRichTextParser closed;
  closed.Parse("{\\rtf1 Hello world.}");
  EXPECT_EQ(closed.GetPlainText(), "Hello world.\r\n\r\n");
  EXPECT_EQ(closed.GetReadingText(),
            "\\Mrk=1\\ Hello \\Mrk=2\\ world.\r\n\r\n \\Mrk=3\\ ");

  // Without the closing brace neither the breaks nor the closing mark are added, but the last word
  // is still kept.
  CRichTextParser open;
  open.Parse("{\\rtf1 Hello world.");
  EXPECT_EQ(open.GetPlainText(), "Hello world.");
  EXPECT_EQ(open.GetReadingText(), "\\Mrk=1\\ Hello \\Mrk=2\\ world.");

  CRichTextParser empty;
  empty.Parse("");
  EXPECT_EQ(empty.GetPlainText(), "");
  EXPECT_EQ(empty.GetReadingText(), "");
  // Even an empty layer writes its three numbering entries, each starting at 1, followed by no
  // words.
  EXPECT_EQ(empty.GetParsedText(), "\x1BI1P\x1BI1S\x1BI1W");
}

// A parser takes one input only. The refused second text leaves the first result as it was, so the
// count stays 1.
TEST(RichTextParser, SecondInputIsRefused) {
  CRichTextParser p;
  EXPECT_TRUE(p.Parse("{\\rtf1 a}"));
  EXPECT_FALSE(p.Parse("{\\rtf1 b}"));
  EXPECT_EQ(p.GetWordCount(), 1);
}

}  // namespace
}  // namespace Docuvant
