// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/paragraph.h"

#include <gtest/gtest.h>

#include "app/reading/text/tests/fixture.h"

namespace Reading {
namespace {

using testing::Reader;
using testing::Units;
using Strings = std::vector<std::string>;

// Checks where paragraphs begin and end, in plain text and on image pages whose word boxes come
// from the fake layer. A Reader holds the text and the fakes. Finder calls fill the paragraph
// table in its ReadingText on demand, while FindParagraphs and EnsureParagraphs fill it directly.
// Offsets are 1-based and an end is exclusive, so Units can slice from one to the other and trim
// the line breaks. The remaining tests look at the table itself, its last entry, the small text
// helpers and a layer that fails.
TEST(TextParagraphs, LayoutAndLinePerParagraph) {
  const std::string wide(140, 'w');
  struct Case {
    const char* name;
    std::string text;
    bool helpFile;
    Strings paragraphs;
  } cases[] = {
      {"a short line ends a paragraph when the next word would have fitted",
       "Alpha beta gamma delta epsilon zeta eta\r\ntheta iota kappa lambda mu nu xi omicron\r\n"
       "pi rho.\r\nSigma tau upsilon phi chi psi omega end\r\nmore words here to fill the line ok yes",
       false,
       {"Alpha beta gamma delta epsilon zeta eta\r\ntheta iota kappa lambda mu nu xi omicron\r\npi rho.",
        "Sigma tau upsilon phi chi psi omega end\r\nmore words here to fill the line ok yes"}},
      {"not when the next line starts lower-case",
       "Alpha beta gamma delta epsilon zeta eta\r\ntheta iota kappa lambda mu nu xi omicron\r\n"
       "pi rho.\r\nsigma tau upsilon phi chi psi omega end",
       false,
       {"Alpha beta gamma delta epsilon zeta eta\r\ntheta iota kappa lambda mu nu xi omicron\r\n"
        "pi rho.\r\nsigma tau upsilon phi chi psi omega end"}},
      {"short lines: only bullets, tabs and indents",
       "Short line one\r\nShort line two\r\nShort line three\r\n\xC2\xB7 bullet item\r\nShort line four",
       false,
       {"Short line one\r\nShort line two\r\nShort line three", "\xC2\xB7 bullet item\r\nShort line four"}},
      {"a tab after the first word", "First line here\r\nSecond\tline\r\nThird line", false,
       {"First line here", "Second\tline\r\nThird line"}},
      {"an empty line", "Para one text\r\n\r\nPara two text", false, {"Para one text", "Para two text"}},
      {"long lines: one paragraph a line", wide + "\r\n" + wide + "\r\n\r\n" + wide, false,
       {wide, wide, wide}},
      {"the help file: one paragraph a line", "Short one\r\nShort two", true, {"Short one", "Short two"}},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    // Set after the text is in place, which is early enough: the table is not built until Units
    // asks for the first paragraph end.
    r.window.helpFile = c.helpFile;
    EXPECT_EQ(Units(r.rt, kUnitParagraph), c.paragraphs) << c.name;
    EXPECT_TRUE(r.rt.Paragraphs.ParagraphsBuilt);
  }
}

// The table is built only as far as a finder asks, and what it finds is
// what the whole table gives, wherever it asks and in whatever order.
TEST(TextParagraphs, ALongTextIsScannedOnlyAsFarAsAsked) {
  // Two hundred one-line paragraphs parted by empty lines, far more text than the first questions
  // should need to scan.
  std::string book;
  for (int i = 0; i < 200; ++i)
    book +=
        "Paragraph " + std::to_string(i) + " holds a sentence or two, and a line of words.\r\n\r\n";
  Reader r(book);
  const int32_t firstEnd = FindEndOfParagraph(r.rt, 1);
  // find counts from 0 and offsets from 1, so adding 2 gives the LF of the first line. Paragraph 0
  // is 57 characters long, its CR is at 58 and the end is 59.
  EXPECT_EQ(firstEnd, static_cast<int32_t>(book.find('\r')) + 2);
  EXPECT_LE(r.rt.Paragraphs.ParagraphCount, 2)
      << "the first paragraph's end needs no more of the text";
  // Asking backwards inside the part already scanned must not lengthen the table either, hence the
  // same bound again below.
  EXPECT_EQ(FindBeginOfParagraph(r.rt, 5), 1);
  EXPECT_LE(r.rt.Paragraphs.ParagraphCount, 2);
  paragraph::EnsureParagraphs(r.rt);
  // One entry short of 200 is accepted, because a text that closes with line breaks can leave its
  // last paragraph without an entry.
  EXPECT_GE(r.rt.Paragraphs.ParagraphCount, 199);

  const std::string wide(140, 'w');
  // Three layouts: empty lines, where the book's 12490 characters cut to 1249 stop inside
  // paragraph 20; short lines with blank-only lines, a tab and a bullet; and long lines that are
  // paragraphs of their own.
  const std::string texts[] = {
      book.substr(0, book.size() / 10),
      "Alpha beta gamma delta epsilon zeta eta\r\ntheta iota kappa lambda mu nu xi omicron\r\n"
      "pi rho.\r\n  \r\n \r\nSigma tau upsilon phi chi psi omega end\r\n\tmore words here\r\n"
      "\xC2\xB7 bullet item\r\nShort line four\r\n\r\n",
      wide + "\r\n" + wide + "\r\n\r\n \r\n" + wide + "\r\n",
  };
  for (const std::string& text : texts) {
    Reader whole(text);
    // Scanned in one go, this reader is the yardstick that the piecemeal ones are held against.
    paragraph::FindParagraphs(whole.rt);
    // One past the last character, so the loop also asks at the end of the text.
    const int32_t last = whole.rt.ReadingStringLength + 1;
    // Each of these keeps its table from question to question, one asked with rising offsets and
    // the other with falling ones.
    Reader forward(text), backward(text);
    for (int32_t at = 1; at <= last; ++at) {
      const int32_t back = last + 1 - at;
      EXPECT_EQ(FindEndOfParagraph(forward.rt, at), FindEndOfParagraph(whole.rt, at)) << at;
      EXPECT_EQ(FindBeginOfParagraph(forward.rt, at), FindBeginOfParagraph(whole.rt, at)) << at;
      EXPECT_EQ(FindBeginOfParagraph(backward.rt, back), FindBeginOfParagraph(whole.rt, back))
          << back;
      // A new reader for each offset makes that question the first one its table gets, so an
      // answer cannot lean on an earlier scan.
      Reader fresh(text);
      EXPECT_EQ(FindEndOfParagraph(fresh.rt, at), FindEndOfParagraph(whole.rt, at)) << at;
    }
    paragraph::EnsureParagraphs(forward.rt);
    // Equal answers could still hide a different table, so once the rest has been scanned the
    // entries themselves are compared.
    EXPECT_EQ(forward.rt.Paragraphs.ParagraphEnds, whole.rt.Paragraphs.ParagraphEnds);
  }
}

TEST(TextParagraphs, AverageLineLength) {
  Reader r("a\tb\r\n" + std::string(30, 'x') + "\r\n\r\n");
  paragraph::FindParagraphs(r.rt);
  EXPECT_EQ(r.rt.Paragraphs.AverageLineLength, 0);  // (6 + 30) / 2 is below 25
  r.SetText(std::string(30, 'x') + "\r\n" + std::string(21, 'y'));
  paragraph::FindParagraphs(r.rt);
  EXPECT_EQ(r.rt.Paragraphs.AverageLineLength, 26);  // 25.5 rounds to even
}

TEST(TextParagraphs, TheLastParagraphBeginsAfterTheLastEntry) {
  Reader r("Line one is here\r\n\r\nLast one\r\n");
  // Setting the text scans nothing; the table stays empty until the first question.
  EXPECT_EQ(r.rt.Paragraphs.ParagraphCount, 0);
  // The first line takes 1 to 16 and its breaks 17 to 20, so the last paragraph starts at 21 and
  // offset 22 lies inside it. With no entry after it, its end is ReadEnd.
  EXPECT_EQ(FindEndOfParagraph(r.rt, 22), r.rt.ReadEnd);
  EXPECT_EQ(r.rt.Paragraphs.ParagraphCount, 1);  // no final entry
  EXPECT_EQ(FindBeginOfParagraph(r.rt, 25), 21);
  EXPECT_EQ(FindBeginOfParagraph(r.rt, 5), 1);  // inside the first: the reading position
  // The first paragraph has no entry before it, so its begin is taken from ReadPos. Moving ReadPos
  // changes the answer without a new scan.
  r.rt.ReadPos = 3;
  EXPECT_EQ(FindBeginOfParagraph(r.rt, 5), 3);
}

// A text that ends in its last word: the final entry stands on that
// word's last character, which still belongs to the last paragraph, so
// stepping back from the end of the text goes to that paragraph's start.
TEST(TextParagraphs, TheLastCharacterBelongsToTheLastParagraph) {
  // In the first case the opening paragraph fills 1 to 13 and four break characters 14 to 17,
  // which puts the last begin at 18. In the second the whole text is one paragraph, so the begin
  // is 1.
  struct Case {
    const char* name;
    std::string text;
    int32_t lastBegin;  // where the paragraph holding the last characters begins
  } cases[] = {
      {"two paragraphs", "Para one text\r\n\r\nPara two text", 18},
      {"one paragraph of two lines",
       "My dog runs fast. The cat sleeps all day.A new paragraph starts here.\r\n"
       "It has two sentences.",
       1},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    const int32_t length = r.rt.ReadingStringLength;
    for (int32_t at = c.lastBegin; at <= length; ++at)
      EXPECT_EQ(FindBeginOfParagraph(r.rt, at), c.lastBegin) << c.name << " at " << at;
    // Asked on the very last character, the finder must go on to ReadEnd and not stop at the entry
    // that stands on it.
    EXPECT_EQ(FindEndOfParagraph(r.rt, length), r.rt.ReadEnd) << c.name;
  }
}

TEST(TextParagraphs, BuiltOnDemand) {
  Reader r;
  SetReadingStringUtf8(r.rt, "One.\r\n\r\nTwo.");
  EXPECT_FALSE(r.rt.Paragraphs.ParagraphsBuilt);
  // The CR after "One." is at 5 and the LF at 6; the end is the LF, as in the long text above.
  EXPECT_EQ(FindEndOfParagraph(r.rt, 1), 6);
  EXPECT_TRUE(r.rt.Paragraphs.ParagraphsBuilt);
  EXPECT_EQ(FindEndOfParagraph(r.rt, 9), r.rt.ReadEnd);
  r.rt.Near.Window = nullptr;  // no document: no table
  // Cleared by hand, since the calls above left it true and the check below could not tell whether
  // FindParagraphs had returned early.
  r.rt.Paragraphs.ParagraphsBuilt = false;
  paragraph::FindParagraphs(r.rt);
  EXPECT_FALSE(r.rt.Paragraphs.ParagraphsBuilt);
}

TEST(ParagraphHelpers, Table) {
  // Leading blanks are skipped and not counted; a text of nothing but a form feed has no word and
  // gives 0.
  EXPECT_EQ(paragraph::FirstWordLength(U"  word next"), 4);
  EXPECT_EQ(paragraph::FirstWordLength(U"\f"), 0);
  // The blank, the quote and the opening bracket are passed over, and the first letter behind them
  // decides.
  EXPECT_TRUE(paragraph::StartsLowerCase(U" \"(lower"));
  EXPECT_FALSE(paragraph::StartsLowerCase(U"Upper"));
  EXPECT_FALSE(paragraph::StartsLowerCase(U"\u00E9t\u00E9"));  // a to z only
  EXPECT_FALSE(paragraph::StartsLowerCase(U"  "));
  // The number is read up to the first character that cannot belong to it, so a list mark's full
  // stop or bracket does no harm; a text that starts with a letter gives 0.
  EXPECT_EQ(paragraph::NumericValue(U"12."), 12.0);
  EXPECT_EQ(paragraph::NumericValue(U"3.5)"), 3.5);
  EXPECT_EQ(paragraph::NumericValue(U"x1"), 0.0);
  Reader r("He left.\") now ");
  // The full stop is at 8, with the quote at 9 and the bracket at 10; looking back from 11 passes
  // both closers to reach it. From 15 the character before is the "w" of "now".
  EXPECT_TRUE(paragraph::EndsSentenceBefore(r.rt, 11));
  EXPECT_FALSE(paragraph::EndsSentenceBefore(r.rt, 15));
  EXPECT_TRUE(paragraph::EndsSentenceBefore(r.rt, 0));  // past the start
  // Offset 3 is the blank before the word, which is skipped; the 7 counts the closing marks too,
  // as in left.")
  EXPECT_EQ(paragraph::WordLengthAt(r.rt, 3), 7);
}

// An image page read through the fake word layer.
struct PageCase {
  const char* name;
  std::vector<std::tuple<std::vector<std::string>, int32_t, int32_t, int32_t>> lines;  // left, top, height
  Strings paragraphs;
};

TEST(ImageParagraphs, GeometryOfTheLines) {
  using L = std::tuple<std::vector<std::string>, int32_t, int32_t, int32_t>;
  const PageCase cases[] = {
      {"a wide gap",
       {L{{"The", "first", "paragraph"}, 100, 100, 30}, L{{"goes", "on", "here."}, 100, 140, 30},
        L{{"Another", "one"}, 100, 300, 30}, L{{"ends", "now."}, 100, 340, 30}},
       {"The first paragraph\r\ngoes on here.", "Another one\r\nends now."}},
      {"a lower-case line never begins one",
       {L{{"The", "first", "paragraph"}, 100, 100, 30}, L{{"another", "one"}, 100, 300, 30}},
       {"The first paragraph\r\nanother one"}},
      {"an indent after a line that was no break",
       {L{{"Some", "words", "here"}, 100, 100, 30}, L{{"more", "words"}, 100, 140, 30},
        L{{"Indented", "start"}, 160, 180, 30}},
       {"Some words here\r\nmore words", "Indented start"}},
      {"a sentence ending on a short line",
       {L{{"Long", "line", "of", "words", "here", "ok"}, 100, 100, 30},
        L{{"Long", "line", "of", "words", "again", "ok"}, 100, 140, 30},
        L{{"Short", "end."}, 100, 180, 30}, L{{"Next", "starts"}, 100, 220, 30}},
       {"Long line of words here ok\r\nLong line of words again ok\r\nShort end.", "Next starts"}},
      {"a numbered list after a break",
       {L{{"Steps", "to", "follow:"}, 100, 100, 30}, L{{"1.", "Open", "it"}, 100, 300, 30},
        L{{"2.", "Read", "it"}, 100, 340, 30}, L{{"3.", "Close", "it"}, 100, 380, 30},
        L{{"Then", "more"}, 100, 420, 30}},
       {"Steps to follow:", "1. Open it", "2. Read it", "3. Close it\r\nThen more"}},
      {"a middle-dot bullet",
       {L{{"Items", "below"}, 100, 100, 30}, L{{"\xC2\xB7", "first"}, 100, 140, 30}},
       {"Items below", "\xC2\xB7 first"}},
      {"lines side by side that overlap are never split",
       {L{{"Left", "column"}, 100, 100, 30}, L{{"Right", "column"}, 500, 112, 60}},
       {"Left column\r\nRight column"}},
      {"the same lines apart are",
       {L{{"Left", "column"}, 100, 100, 30}, L{{"Right", "column"}, 500, 200, 60}},
       {"Left column", "Right column"}},
  };
  for (const PageCase& c : cases) {
    Reader r;
    // Lines must be in the layer before UsePage, which takes the reading string from it once; a
    // line added later would have boxes but no text.
    for (const auto& [words, left, top, height] : c.lines) r.layer.AddLine(words, left, top, height);
    r.UsePage();
    EXPECT_EQ(Units(r.rt, kUnitParagraph), c.paragraphs) << c.name;
  }
}

TEST(ImageParagraphs, NoPageNoWordsOrAFailingLayer) {
  Reader r;
  r.layer.AddLine({"Some", "words."}, 100, 100, 30);
  r.UsePage();
  r.layer.ocrPage = 0;
  paragraph::FindParagraphs(r.rt);
  EXPECT_EQ(r.rt.Paragraphs.ParagraphCount, 0);
  r.layer.ocrPage = 1;
  // The fake holds a placeholder and one line, so at(7) throws std::out_of_range. FindParagraphs
  // has to absorb that, leave no entries and still mark the table built.
  r.layer.words[1].Line = 7;  // a line the layer does not hold: the lookup throws
  paragraph::FindParagraphs(r.rt);
  EXPECT_EQ(r.rt.Paragraphs.ParagraphCount, 0);
  EXPECT_TRUE(r.rt.Paragraphs.ParagraphsBuilt);
}

// Both numbers are above 65535. They follow each other as list numbers would, yet the second line
// must stay in the first paragraph.
TEST(ImageParagraphs, AListNumberBeyondSixteenBitsIsNoListNumber) {
  Reader r;
  r.layer.AddLine({"100000", "Open"}, 100, 100, 30);
  r.layer.AddLine({"100001", "Read"}, 100, 140, 30);
  r.UsePage();
  EXPECT_EQ(Units(r.rt, kUnitParagraph), (Strings{"100000 Open\r\n100001 Read"}));
}

}  // namespace
}  // namespace Reading
