// Zandrel Tessaly - GPL-3.0-or-later
// The markup of a page's words for the edit box: word index <-> text
// position through the hidden groups, read back by the box itself.
#include "app/underlying/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/underlying/navigation.h"
#include "outside/richtext/textdocument.h"

namespace EditOCR {
namespace {

const std::string kNb(kNbsp);

LayerWord W(std::string text, int32_t line = 1, int16_t kind = 0) {
  LayerWord w;
  w.word.Text = std::move(text);
  w.word.Kind = kind;
  w.lineIndex = line;
  return w;
}

// The box with the markup of these words loaded.
struct Loaded {
  explicit Loaded(std::vector<LayerWord> words, std::vector<int32_t> paragraphs = {}) {
    MarkupInput in;
    in.words = std::move(words);
    in.paragraphEnds = std::move(paragraphs);
    markup = BuildUnderlyingTextMarkup(in);
    box.SetDocWidth(30000);
    box.SetFText(markup.rtf);
  }
  // The word the next-word step finds from word n's start position.
  int32_t SelectFrom(int32_t n) {
    box.SetSelStart(WordStartPos(box.Text(), n));
    ProcessWordSelection(box);
    return WordNumFromMarkup(box.SelFText());
  }
  Markup markup;
  ATX45Lib::TextDocument box;
};

TEST(UnderlyingMarkupTest, EveryWordIsFoundAgainByItsIndexAndShowsAsOneWord) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Hello", "Hello"},
      {"a{b}\\c", "a{b}\\c"},           // braces and backslash escaped in the markup
      {"", kNb},                         // an empty word keeps its place
      {"two names", "two" + kNb + "names"},  // one word with a no-break space
      {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"x", "x"},
  };
  std::vector<LayerWord> words;
  for (const Case& c : cases) words.push_back(W(c.text));
  Loaded l(words);
  ASSERT_EQ(l.markup.words.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i + 1);
    EXPECT_EQ(l.SelectFrom(n), n) << cases[i].text;
    EXPECT_EQ(l.box.SelText(), cases[i].shown) << cases[i].text;
    EXPECT_EQ(l.markup.words[i + 1].Text, cases[i].text);
  }
}

TEST(UnderlyingMarkupTest, TheMarkupEscapesAndStylesEachWordAsTheBoxShowsIt) {
  Loaded l({W("a{b}\\c"), W(""), W("note", 1, kInvisibleNoteKind), W("plain")});
  const std::string& r = l.markup.rtf;
  EXPECT_NE(r.find("{\\*\\zndr 1,0,0,0}a\\{b\\}\\\\c "), std::string::npos);
  EXPECT_NE(r.find("\\highlight9{\\*\\zndr 2,0,0,0}\\u160? \\highlight-1"), std::string::npos);
  EXPECT_NE(r.find("\\cf11\\b{\\*\\zndr 3,0,0,0}note \\cf0\\b0"), std::string::npos);
  EXPECT_NE(r.find("{\\*\\zndr 4,0,0,0}plain "), std::string::npos);
  EXPECT_EQ(r.rfind("{\\rtf1\\ansi\\deff0\\deflang1033 {\\fonttbl\r\n", 0), 0u);
  EXPECT_NE(r.find("{\\f1\\fnil\\fcharset0 Arial;}"), std::string::npos);
  EXPECT_NE(r.find("\\plain \\fs36 \\f1\r\n{\\colortbl "), std::string::npos);
  EXPECT_EQ(r.find("\\line"), std::string::npos);  // one paragraph, no break
  l.box.SetSelStart(0);
  l.box.SetSelLength(l.box.TextLength());
  EXPECT_EQ(l.box.Text(), "a{b}\\c " + kNb + " note plain ");
  EXPECT_EQ(l.SelectFrom(3), 3);
  EXPECT_EQ(l.box.SelText(), "note");
  EXPECT_EQ(l.box.FontBold(), ATX45Lib::kTrue);
}

TEST(UnderlyingMarkupTest, ParagraphEndsBreakBeforeTheFirstWordPastThem) {
  // The count of the page's text gives "one" 0-3, "two" 4-7, a line
  // change, "three" 9-13: an end at 8 breaks in front of "three"; the
  // last entry closes the text and makes no break.
  Loaded l({W("one", 1), W("two", 1), W("three", 2), W("four", 2)}, {8, 19});
  const std::string& r = l.markup.rtf;
  const size_t brk = r.find(" \\line \\line ");
  ASSERT_NE(brk, std::string::npos);
  EXPECT_EQ(r.find(" \\line \\line ", brk + 1), std::string::npos);
  EXPECT_LT(r.find("zndr 2,"), brk);
  EXPECT_GT(r.find("zndr 3,"), brk);
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(l.SelectFrom(n), n);
}

TEST(UnderlyingMarkupTest, SmallFunctions) {
  struct NumCase {
    std::string rtf;
    int32_t n;
  };
  for (const NumCase& c : std::vector<NumCase>{
           {"{\\rtf1 {\\*\\zndr 7,0,0,0}word }", 7},
           {"{\\*\\ZNDR 12,0,0,0}x", 12},
           {"{\\rtf1 plain word}", -1},
           {"{\\*\\zndr x,0,0,0}", -1},
           {"{\\*\\zndr 7", -1},
           {"{\\*\\zndr 99999999999,0,0,0}", -1},
       })
    EXPECT_EQ(WordNumFromMarkup(c.rtf), c.n) << c.rtf;

  struct PosCase {
    std::string text;
    int32_t n;
    int32_t pos;
  };
  for (const PosCase& c : std::vector<PosCase>{
           {"one two three ", 1, 0},
           {"one two three ", 2, 4},  // just after the blank before it
           {"one two three ", 3, 8},
           {"one two three ", 4, 14},  // beyond the last: the length
           {"one  \n\n two ", 2, 4},   // the blanks of a break are one gap
           {"", 3, 0},
       })
    EXPECT_EQ(WordStartPos(c.text, c.n), c.pos) << c.text << " " << c.n;

  EXPECT_EQ(EscapeBraceCharacters("a{b}\\c"), "a\\{b\\}\\\\c");
  EXPECT_TRUE(IsAllBlanks(""));
  EXPECT_TRUE(IsAllBlanks(kNb + kNb));
  EXPECT_FALSE(IsAllBlanks(kNb + "a"));
  EXPECT_FALSE(IsAllBlanks(" "));
  EXPECT_EQ(FixOCRSpaces(""), kNb);
  // Spaces only: a tab or line end stays as it was written.
  EXPECT_EQ(FixOCRSpaces("a b\tc"), "a" + kNb + "b\tc");
  EXPECT_EQ(FixOCRSpaces("New York"), "New" + kNb + "York");
  EXPECT_EQ(FixOCRSpaces("line\r\nend\x7F"), "line\r\nend\x7F");
  EXPECT_EQ(ReplaceNonBreakingSpaces("a" + kNb + "b"), "a b");
}

}  // namespace
}  // namespace EditOCR
