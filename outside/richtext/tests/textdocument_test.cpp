// Zandrel Tessaly - GPL-3.0-or-later
// The text document without a window: positions, selection, formats,
// rich text in and out, files, searches, layout.
#include "outside/richtext/textdocument.h"
#include "outside/richtext/textdocument_p.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <functional>
#include <string>
#include <vector>

#include "outside/richtext/tests/longtext.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"

namespace ATX45Lib {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

std::string PngBytes(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

void Select(TextDocument& d, int32_t start, int32_t length) {
  d.SetSelect(false);
  d.SetSelStart(start);
  d.SetSelLength(length);
}

std::string Chars(const std::string& s, std::size_t from, std::size_t n) {
  return zt::text::Mid(s, from + 1, n);
}

TEST(TextDocumentPositions, TextReadsBackWithOneCharacterPerPosition) {
  struct Case {
    const char* text;
    int32_t length;
    const char* readBack;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"abc", 3, "abc"},
      {"a\r\nb", 4, "a\r\nb"},
      {"a\tb\r\n\r\nc", 8, "a\tb\r\n\r\nc"},
      {"caf\u00e9\r\n\u043f\u0440\u0438\u0432\u0435\u0442 \u4e2d\u6587 \U0001F600", 17,
       "caf\u00e9\r\n\u043f\u0440\u0438\u0432\u0435\u0442 \u4e2d\u6587 \U0001F600"},
      // Lone line ends are line breaks of one position, read back as written.
      {"x\ny\rz", 5, "x\ny\rz"},
      {"end\r\n", 5, "end\r\n"},
      // A paragraph separator is one position as well.
      {"a\u2029b \u2029", 5, "a\nb \n"},
      // Only a picture stands for an object.
      {"a\uFFFCb", 3, "a\uFFFDb"},
  };
  for (const Case& k : cases) {
    TextDocument d;
    d.SetText(k.text);
    EXPECT_EQ(d.TextLength(), k.length) << k.text;
    EXPECT_EQ(d.Text(), k.readBack) << k.text;
    EXPECT_EQ(static_cast<int32_t>(zt::text::Length(d.Text())), d.TextLength()) << k.text;
    // Every one-character selection is the character of Text there, but a
    // paragraph end, which is the pair.
    for (int32_t p = 0; p < d.TextLength(); ++p) {
      Select(d, p, 1);
      const std::string c = Chars(d.Text(), static_cast<std::size_t>(p), 1);
      if (c == "\r" && Chars(d.Text(), static_cast<std::size_t>(p) + 1, 1) == "\n") {
        EXPECT_EQ(d.SelText(), "\r\n") << k.text << " at " << p;
      } else if (c == "\n" && p > 0 && Chars(d.Text(), static_cast<std::size_t>(p) - 1, 1) == "\r") {
        EXPECT_EQ(d.SelStart(), p - 1) << k.text << " at " << p;
      } else {
        EXPECT_EQ(d.SelText(), c) << k.text << " at " << p;
      }
    }
  }
}

TEST(TextDocumentPositions, SelectionRules) {
  TextDocument d;
  d.SetText("ab\r\ncd");
  ASSERT_EQ(d.TextLength(), 6);
  d.SetSelStart(3);  // between CR and LF: back to the CR
  EXPECT_EQ(d.SelStart(), 2);
  Select(d, 2, 1);
  EXPECT_EQ(d.SelLength(), 2);
  EXPECT_EQ(d.SelText(), "\r\n");
  Select(d, 1, 2);  // a longer selection may end between them
  EXPECT_EQ(d.SelLength(), 2);
  EXPECT_EQ(d.SelText(), "b\r");
  d.SetSelStart(100);
  EXPECT_EQ(d.SelStart(), 6);
  d.SetSelStart(-5);
  EXPECT_EQ(d.SelStart(), 0);
  d.SetSelLength(100);
  EXPECT_EQ(d.SelLength(), 6);
  // Writing the start of a selection keeps its end.
  d.SetSelStart(5);
  EXPECT_EQ(d.SelStart(), 5);
  EXPECT_EQ(d.SelLength(), 1);
  d.SetSelect(false);
  EXPECT_EQ(d.SelLength(), 0);
  EXPECT_EQ(d.SelStart(), 5);
  EXPECT_EQ(d.CurPar(), 1);
  EXPECT_EQ(d.CurChar(), 1);
  d.SetCurChar(30000);
  EXPECT_EQ(d.CurChar(), 2);
  EXPECT_EQ(d.SelStart(), 6);
  d.SetCurPar(0);
  EXPECT_EQ(d.SelStart(), 0);
  d.SetCurPar(d.NumParagraphs());
  EXPECT_EQ(d.CurPar(), 1);
  EXPECT_EQ(d.NumParagraphs(), 2);

  // Positions count characters, not UTF-16 units.
  d.SetText("\U0001F600x\r\ny");
  Select(d, 1, 1);
  EXPECT_EQ(d.SelText(), "x");
  Select(d, 4, 1);
  EXPECT_EQ(d.SelText(), "y");
}

TEST(TextDocumentEditing, ReplacementKeepsFormatAndStaysSelected) {
  TextDocument d;
  d.SetText("hello world");
  Select(d, 6, 5);
  d.SetFontBold(kTrue);
  d.SetFontColor(0x0000FF);
  d.SetSelText("there, all");
  EXPECT_EQ(d.Text(), "hello there, all");
  EXPECT_EQ(d.SelStart(), 6);
  EXPECT_EQ(d.SelLength(), 10);
  EXPECT_EQ(d.FontBold(), kTrue);
  EXPECT_EQ(d.FontColor(), 0x0000FF);
  d.SetSelText("");  // deletes
  EXPECT_EQ(d.Text(), "hello ");
  // Paragraph ends arrive as CR LF.
  d.SetSelStart(6);
  d.SetSelText("a\r\nb");
  EXPECT_EQ(d.NumParagraphs(), 2);
  EXPECT_EQ(d.SelLength(), 4);
}

TEST(TextDocumentEditing, HiddenGroupStaysWithItsWord) {
  TextDocument d;
  d.SetFText("{\\rtf1 The {\\*\\zndr 7,0,0,0}cat sat}");
  EXPECT_EQ(d.Text(), "The cat sat");
  Select(d, 4, 3);
  EXPECT_NE(d.SelFText().find("{\\*\\zndr 7,0,0,0}cat"), std::string::npos);
  d.SetSelText("dog");
  EXPECT_EQ(d.Text(), "The dog sat");
  const std::string rtf = d.FText();
  EXPECT_NE(rtf.find("{\\*\\zndr 7,0,0,0}dog"), std::string::npos) << rtf;
  // Typing after the word does not copy the group.
  d.SetSelect(false);
  d.SetSelStart(5);
  d.SetSelText("x");
  const std::string again = d.FText();
  EXPECT_EQ(again.find("zndr"), again.rfind("zndr")) << again;
  EXPECT_EQ(d.TextLength(), 12);
}

TEST(TextDocumentFormats, MarksOnManyRangesKeepTheSelectionAndThePositions) {
  TextDocument d;
  d.SetText("teh cat\r\nrecieve w\xF0\x9F\x98\x80rd end");
  d.SetSelStart(2);
  d.SetSelLength(3);
  d.SetFontUserMark1Ranges({{0, 3}, {9, 7}, {17, 4}, {40, 5}, {3, 0}}, kTrue);
  EXPECT_EQ(d.SelStart(), 2);
  EXPECT_EQ(d.SelLength(), 3);
  auto marked = [&](int32_t start, int32_t length) {
    d.SetSelStart(start);
    d.SetSelLength(length);
    return d.FontUserMark1();
  };
  EXPECT_EQ(marked(0, 3), kTrue);
  EXPECT_EQ(marked(3, 6), kFalse);
  EXPECT_EQ(marked(9, 7), kTrue);
  EXPECT_EQ(marked(17, 4), kTrue);  // a character beyond the BMP is one position
  EXPECT_EQ(marked(21, 4), kFalse);
  d.SetSelStart(17);
  d.SetSelLength(4);
  EXPECT_EQ(d.SelText(), "w\xF0\x9F\x98\x80rd");
  d.SetFontUserMark1Ranges({{0, 25}}, kFalse);
  EXPECT_EQ(marked(0, 25), kFalse);
}

// The reading highlight saves a sentence's look, colours it, and writes the
// saved look back: the spell checker's marks come back with it.
TEST(TextDocumentFormats, ARestoredRangeKeepsItsMisspellingMarks) {
  TextDocument d;
  d.SetText("They swimd fastr. The dog runz home.");
  d.SetFontUserMark1Ranges({{5, 5}, {11, 5}, {26, 4}}, kTrue);
  Select(d, 0, 17);
  d.SetSelFType(kSelRtfRestore);
  const std::string saved = d.SelFText();
  d.SetFontBackColor(0x00FFFF);
  Select(d, 0, 17);
  d.SetSelFText(saved);
  auto marked = [&](int32_t start, int32_t length) {
    Select(d, start, length);
    return d.FontUserMark1();
  };
  EXPECT_EQ(marked(0, 5), kFalse);
  EXPECT_EQ(marked(5, 5), kTrue);
  EXPECT_EQ(marked(10, 1), kFalse);
  EXPECT_EQ(marked(11, 5), kTrue);
  EXPECT_EQ(marked(16, 10), kFalse);
  EXPECT_EQ(marked(26, 4), kTrue);
  EXPECT_EQ(d.Text(), "They swimd fastr. The dog runz home.");
}

TEST(TextDocumentFormats, MixedValuesAndTheTypingFormat) {
  TextDocument d;
  d.SetText("one two three");
  Select(d, 0, 3);
  d.SetFontBold(kTrue);
  d.SetFontSize(20);
  Select(d, 4, 3);
  d.SetFontColor(0x0000FF);
  d.SetFontBackColor(0x00FFFF);
  Select(d, 0, 7);
  EXPECT_EQ(d.FontBold(), kMixed);
  EXPECT_EQ(d.FontSize(), kMixed);
  EXPECT_EQ(d.FontColor(), kMixed);
  EXPECT_EQ(d.FontBackColor(), kMixed);
  EXPECT_EQ(d.FontName(), "Arial");
  Select(d, 4, 3);
  EXPECT_EQ(d.FontBold(), kFalse);
  EXPECT_EQ(d.FontSize(), 12);
  EXPECT_EQ(d.FontColor(), 0x0000FF);
  EXPECT_EQ(d.FontBackColor(), 0x00FFFF);
  // The box's own background is no highlight: it reads so, and erasing
  // with it takes the highlight away.
  Select(d, 8, 5);
  EXPECT_EQ(d.FontBackColor(), 0xFFFFFF);
  Select(d, 4, 3);
  d.SetFontBackColor(0xFFFFFF);
  EXPECT_EQ(d.FText().find("\\highlight"), std::string::npos);

  // With nothing selected a format is that of the text typed next, until
  // the caret moves.
  d.SetSelect(false);
  d.SetSelStart(d.TextLength());
  d.SetFontItalic(kTrue);
  d.SetSelText(" four");
  EXPECT_EQ(d.FontItalic(), kTrue);
  d.SetSelect(false);
  d.SetSelStart(0);
  d.SetFontStrike(kTrue);
  d.SetSelStart(1);
  d.SetSelText("Z");
  EXPECT_EQ(d.FontStrike(), kFalse);

  Select(d, 0, 2);
  d.SetFontUnder(MakeUnderline(1, 0, 9));
  EXPECT_EQ(d.FontUnder(), MakeUnderline(1, 0, 9));
  d.SetFontUnder(MakeUnderline(0, 0, 9));
  EXPECT_EQ(d.FontUnder(), 0);
  d.SetFontUnder(kTrue);
  EXPECT_EQ(d.FontUnder(), kTrue);
  d.SetFontSubSup(12);
  EXPECT_EQ(d.FontSubSup(), 12);
  d.SetFontSubSup(-3);
  EXPECT_EQ(d.FontSubSup(), -3);
  d.SetHTag(0x20000005);
  d.SetNTag(0x50000409);
  EXPECT_EQ(d.HTag(), 0x20000005);
  // At a caret the tag is that of the character after it.
  d.SetSelect(false);
  d.SetSelStart(1);
  EXPECT_EQ(d.HTag(), 0x20000005);
  d.SetSelStart(2);
  EXPECT_EQ(d.HTag(), 0);
  Select(d, 0, 2);
  EXPECT_EQ(d.NTag(), 0x50000409);
}

// A format given to a selection that takes in paragraph ends reaches the
// empty lines among them: what is typed there is in it too.
TEST(TextDocumentFormats, EmptyLinesOfAFormattedSelectionTypeInItsFormat) {
  struct Case {
    const char* text;
    int32_t caret;
  };
  for (const Case& c : {Case{"One\r\n", 5}, Case{"One\r\n\r\nTwo", 5}, Case{"\r\nOne", 0}}) {
    SCOPED_TRACE(c.text);
    TextDocument d;
    d.SetText(c.text);
    Select(d, 0, d.TextLength());
    d.SetFontBold(kTrue);
    d.SetFontSize(20);
    Select(d, c.caret, 0);
    d.SetSelText("Xy");
    Select(d, c.caret, 2);
    EXPECT_EQ(d.SelText(), "Xy");
    EXPECT_EQ(d.FontBold(), kTrue);
    EXPECT_EQ(d.FontSize(), 20);
  }
}

// A cut that leaves its line empty (the whole text, or a middle line)
// types on in the removed text's format, also after the caret is put back
// where it stands; one that leaves text on the line types in the format
// beside the caret.
TEST(TextDocumentFormats, ALineEmptiedByACutTypesOnInTheRemovedFormat) {
  struct Case {
    const char* text;
    int32_t from, length;
    int32_t size;  // of what is typed at the caret after the cut
  };
  for (const Case& c : {Case{"Hello", 0, 5, 22}, Case{"One\r\nTwo\r\nThree", 5, 3, 22},
                        Case{"Hello world", 0, 6, 12}}) {
    SCOPED_TRACE(c.text);
    TextDocument d;
    d.SetText(c.text);
    Select(d, 0, d.TextLength());
    d.SetFontSize(12);
    Select(d, c.from, c.length);
    d.SetFontName("Courier New");
    d.SetFontSize(22);
    d.SetSelText("");
    EXPECT_EQ(d.FontSize(), c.size);
    d.SetSelStart(d.SelStart());  // the caret put back, as a spelling check does
    EXPECT_EQ(d.FontSize(), c.size);
    d.SetSelText("X");
    Select(d, c.from, 1);
    EXPECT_EQ(d.SelText(), "X");
    EXPECT_EQ(d.FontSize(), c.size);
  }
  // A new text or a cleared box does not keep the format for the caret.
  TextDocument fresh;
  fresh.SetText("Fresh");
  for (const bool clear : {false, true}) {
    TextDocument d;
    d.SetText("Hello");
    Select(d, 0, 5);
    d.SetFontSize(22);
    d.SetSelText("");
    if (clear) d.ClearAll();
    d.SetText("Fresh");
    EXPECT_EQ(d.FontSize(), fresh.FontSize()) << clear;
  }
}

TEST(TextDocumentFormats, Paragraphs) {
  TextDocument d;
  d.SetText("first\r\nsecond\r\nthird");
  Select(d, 0, 9);  // two paragraphs
  d.SetAlignment(2);
  d.SetLeftIndent(720);
  d.SetLineSpacing(540);
  d.SetTabAdd(810);
  d.SetTabAdd(4320);
  d.SetTabAlignment(1, 2);
  d.SetParagraphBits(0x23);
  EXPECT_EQ(d.Alignment(), 2);
  EXPECT_EQ(d.LeftIndent(), 720);
  EXPECT_EQ(d.LineSpacing(), 540);
  EXPECT_EQ(d.TabCount(), 2);
  EXPECT_EQ(d.TabLocations(1), 4320);
  EXPECT_EQ(d.ParagraphBits(), 0x23);
  Select(d, 0, d.TextLength());
  EXPECT_EQ(d.Alignment(), kMixed);
  EXPECT_LT(d.LineSpacing(), 0);  // not uniform
  Select(d, 15, 0);
  EXPECT_EQ(d.Alignment(), 0);
  EXPECT_EQ(d.LineSpacing(), 0);
  Select(d, 0, 0);
  d.SetTabDel(810);
  EXPECT_EQ(d.TabCount(), 1);
  d.SetTabCount(0);
  EXPECT_EQ(d.TabCount(), 0);
}

// Documents and fragments written by the box read back whole: text,
// positions, character formats position by position, paragraph formats.
struct Snapshot {
  std::string text;
  std::vector<std::vector<int32_t>> chars;
  std::vector<std::vector<int32_t>> paras;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(TextDocument& d) {
  Snapshot s;
  s.text = d.Text();
  // Paragraph ends keep no format of their own through RTF.
  const std::u32string text = zt::text::Decode(s.text);
  for (int32_t p = 0; p < d.TextLength(); ++p) {
    if (text[static_cast<std::size_t>(p)] == '\r' || text[static_cast<std::size_t>(p)] == '\n') continue;
    Select(d, p, 1);
    s.chars.push_back({d.FontBold(), d.FontItalic(), d.FontUnder(), d.FontStrike(), d.FontSize(),
                       d.FontColor(), d.FontBackColor(), d.FontSubSup(), d.HTag(), d.NTag()});
  }
  for (int32_t n = 0; n < d.NumParagraphs(); ++n) {
    d.SetSelect(false);
    d.SetCurPar(n);
    std::vector<int32_t> v = {d.Alignment(), d.LeftIndent(), d.RightIndent(), d.TopIndent(),
                              d.BottomIndent(), d.LineSpacing(), d.ParagraphBits(), d.TabCount()};
    for (int32_t t = 0; t < d.TabCount(); ++t) v.push_back(d.TabLocations(t));
    s.paras.push_back(v);
  }
  return s;
}

TEST(TextDocumentRichText, DocumentsReadBackWhole) {
  const std::vector<std::string> docs = {
      "{\\rtf1 plain\\par second}",
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
      "a{\\b b}{\\i i}{\\ul\\ulc2 u}{\\strike s}{\\f1\\fs40 big}{\\cf1 red}{\\highlight3 hi}"
      "{\\super sup}{\\dn6 low}{\\htag536870917 anchor}{\\ntag1342178313 lang}\\par end}",
      "{\\rtf1\\pard\\qc centre\\par\\pard\\li720\\ri360\\fi-240\\sb120\\sa60\\sl540\\slmult0 "
      "indented\\par\\pard\\tqr\\tx4320\\tx810 tabs\\tab x\\par\\pard\\qr\\zparbits35 right}",
      "{\\rtf1 caf\\'e9 \\u1076?\\u1072? \\u-10179?\\u-8704?\\tab tab\\line line\\par\\pard\\pagebb next}",
      "{\\rtf1 {\\*\\zndr 1,0,0,0}The {\\*\\zndr 2,0,0,0}{\\*\\zndr 3,0,0,0}cat\\par}",
  };
  for (const std::string& rtf : docs) {
    TextDocument a;
    a.SetFText(rtf);
    TextDocument b;
    b.SetFText(a.FText());
    EXPECT_EQ(Take(a), Take(b)) << rtf;
    EXPECT_EQ(a.FText(), b.FText()) << rtf;
    // A selection's RTF carries the same.
    TextDocument c;
    Select(a, 0, a.TextLength());
    a.SetSelFType(kSelRtf);
    c.SetSelFText(a.SelFText());
    EXPECT_EQ(Take(a), Take(c)) << rtf;
  }
}

TEST(TextDocumentRichText, FragmentsInsertedAtTheCaret) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  const Case cases[] = {
      {" \\par", "AA \r\nA\r\nBBB"},
      {" \\par \\par", "AA \r\n\r\nA\r\nBBB"},
      {" \\tab ", "AA \tA\r\nBBB"},
      {"\\fs40 x", "AAxA\r\nBBB"},
      {"\\'e9", "AA\u00e9A\r\nBBB"},
      {"\\page ", "AA\r\nA\r\nBBB"},
      {"{\\rtf1 one\\par two}", "AAone\r\ntwoA\r\nBBB"},
  };
  for (const Case& k : cases) {
    TextDocument d;
    d.SetText("AAA\r\nBBB");
    Select(d, 0, 3);
    d.SetFontColor(0x0000FF);
    d.SetSelect(false);
    d.SetSelStart(2);
    d.SetSelFText(k.rtf);
    EXPECT_EQ(d.Text(), k.text) << k.rtf;
    // The inserted text is selected and, a fragment, in the format it went
    // into.
    EXPECT_EQ(d.SelStart(), 2) << k.rtf;
    if (std::string(k.rtf).find("rtf1") == std::string::npos && Chars(d.Text(), 2, 1) != "\r") {
      Select(d, 2, 1);
      EXPECT_EQ(d.FontColor(), 0x0000FF) << k.rtf;
    }
    TextDocument e;
    e.SetFText(d.FText());
    EXPECT_EQ(Take(d), Take(e)) << k.rtf;
  }
  // "\qc " centres the paragraph at the caret; "\page " breaks the page.
  TextDocument d;
  d.SetText("AAA");
  d.SetSelFText("\\qc ");
  EXPECT_EQ(d.Alignment(), 2);
  d.SetSelStart(1);
  d.SetSelFText("\\page ");
  EXPECT_NE(d.FText().find("\\pagebb"), std::string::npos);
}

TEST(TextDocumentRichText, OpenFormEndsWithTheParagraphEnd) {
  TextDocument d;
  d.SetText("run\r\nnext");
  Select(d, 0, 5);
  d.SetSelFType(kSelRtfOpen);
  const std::string open = d.SelFText();
  ASSERT_GE(open.size(), 7u);
  EXPECT_EQ(open.substr(open.size() - 7), "\\par \r\n");
  d.SetSelFType(kSelRtf);
  EXPECT_EQ(d.SelFText().back(), '}');
}

TEST(TextDocumentPictures, ObjectsAndTheirParameters) {
  const std::string dir = MakeTempDir("pic");
  WriteFile(dir + "/p.png", PngBytes(20, 10, Qt::red));
  WriteFile(dir + "/bad.png", "not a picture");
  TextDocument d;
  d.SetText("ab");
  d.SetSelStart(1);
  d.SetOLEObject("atxpic:" + dir + "/bad.png");
  EXPECT_EQ(d.TextLength(), 2);
  d.SetOLEObject("atxpic:" + dir + "/p.png");
  EXPECT_EQ(d.TextLength(), 3);
  EXPECT_EQ(d.Text(), "a\uFFFCb");
  d.SetExtObjParam("Height");
  EXPECT_EQ(d.ExtObjValue(), "150");
  d.SetExtObjParam("Width");
  EXPECT_EQ(d.ExtObjValue(), "300");
  d.SetExtObjValue("600.0");
  EXPECT_EQ(d.ExtObjValue(), "600");
  d.SetExtObjParam("Base Line Descent");
  d.SetExtObjValue("4");
  d.SetExtObjParam("Frame Type");
  d.SetExtObjValue("2");

  TextDocument e;
  e.SetFText(d.FText());
  EXPECT_EQ(e.Text(), "a\uFFFCb");
  Select(e, 1, 1);
  e.SetExtObjParam("Width");
  EXPECT_EQ(e.ExtObjValue(), "600");
  e.SetExtObjParam("Frame Type");
  EXPECT_EQ(e.ExtObjValue(), "2");
  e.SetExtObjParam("Base Line Descent");
  EXPECT_EQ(e.ExtObjValue(), "4");
  Select(e, 0, 0);
  EXPECT_EQ(e.ExtObjValue(), "");  // no picture there
}

TEST(TextDocumentFiles, PlainText) {
  const std::string dir = MakeTempDir("plain");
  struct Case {
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},  // every line end ends a paragraph
      {"caf\xe9", "caf\u00e9"},               // not UTF-8: Windows-1252
      {"\xEF\xBB\xBF" "caf\xc3\xa9", "caf\u00e9"},
      {std::string("\xFF\xFE" "c\0a\0", 6), "ca"},
  };
  for (const Case& k : cases) {
    WriteFile(dir + "/t.txt", k.bytes);
    TextDocument d;
    d.SetFileName(dir + "/t.txt");
    d.SetDataType(kDataPlain);
    d.SetFileLoad(1);
    EXPECT_EQ(d.FileLoad(), 0);
    EXPECT_EQ(d.Text(), k.text);
  }
  // Saved as UTF-8, pictures left out.
  TextDocument d;
  d.SetText("caf\u00e9\r\nx");
  d.SetFileName(dir + "/out.txt");
  d.SetDataType(kDataPlain);
  d.SetFileSave(1);
  EXPECT_EQ(d.FileSave(), 0);
  EXPECT_EQ(ReadFile(dir + "/out.txt"), "caf\xc3\xa9\r\nx");
  // A file of bare line feeds keeps them when saved again.
  {
    WriteFile(dir + "/unix.txt", "one\ntwo\n\nthree\n");
    TextDocument u;
    u.SetFileName(dir + "/unix.txt");
    u.SetDataType(kDataPlain);
    u.SetFileLoad(1);
    ASSERT_EQ(u.FileLoad(), 0);
    u.SetFileSave(1);
    EXPECT_EQ(u.FileSave(), 0);
    EXPECT_EQ(ReadFile(dir + "/unix.txt"), "one\ntwo\n\nthree\n");
  }
  // A plain load goes in at the caret, in the typing format.
  WriteFile(dir + "/in.txt", "IN");
  d.SetSelect(false);
  d.SetSelStart(1);
  d.SetFontBold(kTrue);
  d.SetFileName(dir + "/in.txt");
  d.SetFileLoad(1);
  EXPECT_EQ(d.Text(), "cINaf\u00e9\r\nx");
  Select(d, 1, 2);
  EXPECT_EQ(d.FontBold(), kTrue);
}

TEST(TextDocumentFiles, RtfLoadSaveAndBadFiles) {
  const std::string dir = MakeTempDir("rtf");
  TextDocument d;
  d.SetFText("{\\rtf1 {\\b bold} text}");
  d.SetPageMarginTop(720);
  d.SetFileName(dir + "/a.rtf");
  d.SetDataType(kDataRtf);
  d.SetFileSave(1);
  EXPECT_EQ(d.FileSave(), 0);
  TextDocument e;
  e.SetFileName(dir + "/a.rtf");
  e.SetFileLoad(1);
  EXPECT_EQ(e.FileLoad(), 0);
  EXPECT_FALSE(e.LoadDamaged());
  EXPECT_EQ(e.Text(), "bold text");
  EXPECT_EQ(e.PageMarginTop(), 720);
  Select(e, 0, 4);
  EXPECT_EQ(e.FontBold(), kTrue);

  // Damaged: what can be read is there, and the document says so.
  WriteFile(dir + "/cut.rtf", "{\\rtf1 good\\par half{\\b way");
  TextDocument f;
  f.SetFileName(dir + "/cut.rtf");
  f.SetFileLoad(1);
  EXPECT_EQ(f.FileLoad(), 0);
  EXPECT_TRUE(f.LoadDamaged());
  EXPECT_EQ(f.Text(), "good\r\nhalfway");
  // Not RTF at all, or no file: the load fails.
  WriteFile(dir + "/plain.rtf", "just text");
  f.ClearAll();
  f.SetFileName(dir + "/plain.rtf");
  f.SetFileLoad(1);
  EXPECT_LT(f.FileLoad(), 0);
  EXPECT_EQ(f.TextLength(), 0);
  f.SetFileName(dir + "/missing.rtf");
  f.SetFileLoad(1);
  EXPECT_LT(f.FileLoad(), 0);

  // A save that cannot be written fails and leaves the old file.
  zt::testing::WithoutWriteAccess(dir, [&] {
    d.SetText("new");
    d.SetFileName(dir + "/a.rtf");
    d.SetFileSave(1);
    EXPECT_LT(d.FileSave(), 0);
  });
  EXPECT_NE(ReadFile(dir + "/a.rtf").find("bold"), std::string::npos);
}

TEST(TextDocumentFiles, Html) {
  const std::string dir = MakeTempDir("html");
  WriteFile(dir + "/p.png", PngBytes(4, 4, Qt::blue));
  WriteFile(dir + "/a.htm",
            "<html><body><p>Hello <b>bold</b> <a href=\"https://example.org/\">link</a>"
            "<a name=\"top\">T</a></p><p><img src=\"p.png\">x</p></body></html>");
  TextDocument d;
  d.SetFileName(dir + "/a.htm");
  d.SetDataType(kDataHtml);
  d.SetFileLoad(1);
  EXPECT_EQ(d.FileLoad(), 0);
  EXPECT_EQ(d.Text(), "Hello bold linkT\r\n\uFFFCx");
  Select(d, 6, 4);
  EXPECT_EQ(d.FontBold(), kTrue);
  Select(d, 11, 4);
  const int32_t tag = d.HTag();
  EXPECT_GE(tag, 2000000);
  std::string target;
  EXPECT_EQ(d.GetAnchorByHTag(tag, target), 0);
  EXPECT_EQ(target, "https://example.org/");
  EXPECT_EQ(d.GetAnchorByHTag(1, target), 0);
  EXPECT_EQ(target, "top");
  EXPECT_NE(d.GetAnchorByHTag(2, target), 0);

  // Saved as HTML with its picture inside; read again.
  d.SetFileName(dir + "/out.htm");
  d.SetFileSave(1);
  EXPECT_EQ(d.FileSave(), 0);
  const std::string html = ReadFile(dir + "/out.htm");
  EXPECT_NE(html.find("data:image/png;base64,"), std::string::npos);
  TextDocument e;
  e.SetFileName(dir + "/out.htm");
  e.SetDataType(kDataHtml);
  e.SetFileLoad(1);
  EXPECT_EQ(e.Text(), d.Text());
  // An HTML file that cannot be read is a failure.
  e.SetFileName(dir + "/missing.htm");
  e.SetFileLoad(1);
  EXPECT_LT(e.FileLoad(), 0);
}

// An HTML page's headings are a size step above the page, which Qt draws
// over any size the text is given.  The box read them as the page's size:
// the reading highlight's saved look wrote them back at it, so a page read
// aloud lost its headings' size, and a size chosen for a heading did not
// show.
TEST(TextDocumentFiles, HtmlHeadingsKeepTheSizeTheyShowAt) {
  const std::string dir = MakeTempDir("headings");
  WriteFile(dir + "/h.htm",
            "<html><body><h1>Rivers</h1><h2>Rain</h2><p>Water runs to the sea.</p></body></html>");
  TextDocument d;
  d.SetFileName(dir + "/h.htm");
  d.SetDataType(kDataHtml);
  d.SetFileLoad(1);
  ASSERT_EQ(d.FileLoad(), 0);
  ASSERT_EQ(d.Text(), "Rivers\r\nRain\r\nWater runs to the sea.");
  const auto size = [&](int32_t start, int32_t length) {
    Select(d, start, length);
    return d.FontSize();
  };
  const int32_t page = size(14, 5);
  EXPECT_EQ(size(0, 6), 2 * page);
  EXPECT_EQ(size(8, 4), page * 3 / 2);

  // Read aloud: the heading's look saved, coloured, written back.
  Select(d, 0, 6);
  d.SetSelFType(kSelRtfRestore);
  const std::string saved = d.SelFText();
  d.SetFontBackColor(0x00FFFF);
  Select(d, 0, 6);
  d.SetSelFText(saved);
  EXPECT_EQ(size(0, 6), 2 * page);
  EXPECT_EQ(d.Text(), "Rivers\r\nRain\r\nWater runs to the sea.");

  Select(d, 8, 4);
  d.SetFontSize(30);
  EXPECT_EQ(size(8, 4), 30);
}

TEST(TextDocumentFiles, HtmlNestedDeeperThanAnyPageIsRefusedWithItsReason) {
  const std::string dir = MakeTempDir("deephtml");
  std::string open, close;
  for (int i = 0; i < 100000; ++i) open += "<b>", close += "</b>";
  WriteFile(dir + "/deep.htm", "<html><body>" + open + "words" + close + "</body></html>");
  // Many paragraphs and items left unclosed, as old pages leave them, are
  // no nesting.
  std::string flat = "<html><body><ul>";
  for (int i = 0; i < 3000; ++i) flat += "<li><p>item " + std::to_string(i) + "<br>";
  WriteFile(dir + "/flat.htm", flat + "</ul></body></html>");
  TextDocument d;
  d.SetDataType(kDataHtml);
  d.SetFileName(dir + "/deep.htm");
  d.SetFileLoad(1);
  EXPECT_LT(d.FileLoad(), 0);
  EXPECT_NE(d.LoadProblem().find("nests its elements more than 512 deep"), std::string::npos)
      << d.LoadProblem();
  d.SetFileName(dir + "/flat.htm");
  d.SetFileLoad(1);
  EXPECT_EQ(d.FileLoad(), 0) << d.LoadProblem();
  EXPECT_NE(d.Text().find("item 2999"), std::string::npos);
}

// A paragraph no layout takes in linear time (a word of thousands of
// letters, words joined by NULs, a megabyte on one line, a page of bad
// character references) loads broken into lines and paragraphs, every
// character kept in its order; what a reader meets in a book stays whole.
TEST(TextDocumentFiles, ParagraphsTooLongToLayOutAreBrokenAndKeepTheirText) {
  const std::string dir = MakeTempDir("longlines");
  std::string words;
  while (words.size() < 50000) words += "ab cd ";
  std::string nuls;
  while (nuls.size() < 5000) nuls += std::string("word\0", 5);
  std::string references;
  for (int i = 0; i < 3000; ++i) references += "&#99999999;";
  const std::string book = words.substr(0, kMaxParagraphChars - 10) + "\r\n" +
                           std::string(kMaxRunChars - 10, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    int type;
    bool broken;
  } cases[] = {
      {"word.txt", std::string(5500, 'a'), kDataPlain, true},
      {"nuls.txt", nuls, kDataPlain, true},
      {"words.txt", words, kDataPlain, true},
      {"refs.htm", "<html><body><p>" + references + "</p></body></html>", kDataHtml, true},
      {"book.txt", book, kDataPlain, false},
  };
  for (const Case& c : cases) {
    WriteFile(dir + "/" + c.name, c.bytes);
    TextDocument d;
    d.SetDataType(c.type);
    d.SetFileName(dir + "/" + c.name);
    d.SetFileLoad(1);
    ASSERT_EQ(d.FileLoad(), 0) << c.name;
    // The longest stretch without a line end, and the longest paragraph.
    const std::u32string text = zt::text::Decode(d.Text());
    std::size_t run = 0, longestRun = 0, paragraph = 0, longestParagraph = 0;
    std::u32string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t ch = text[i];
      const bool lineEnd = ch == '\n' || ch == '\r';
      run = lineEnd || ch == ' ' ? 0 : run + 1;
      paragraph = ch == '\r' ? 0 : paragraph + (ch != '\n');
      longestRun = std::max(longestRun, run);
      longestParagraph = std::max(longestParagraph, paragraph);
      if (!lineEnd) kept += ch;
    }
    std::u32string original = c.type == kDataHtml ? std::u32string(3000, U'\uFFFD')
                                                  : zt::text::Decode(c.bytes);
    std::erase_if(original, [](char32_t ch) { return ch == '\n' || ch == '\r'; });
    if (c.type != kDataHtml) EXPECT_TRUE(kept == original) << c.name;
    EXPECT_LE(longestRun, static_cast<std::size_t>(kMaxRunChars)) << c.name;
    EXPECT_LE(longestParagraph, static_cast<std::size_t>(kMaxParagraphChars)) << c.name;
    if (!c.broken) EXPECT_EQ(d.Text(), zt::text::Encode(zt::text::Decode(c.bytes))) << c.name;
  }
}

// A table no layout takes whole (a row of thousands of cells, thousands
// of rows) is read as a paragraph a row, its cells in order; a small one
// stays a table.  Style sheets beyond their bound are left out.
TEST(TextDocumentFiles, WebPagesBeyondWhatTheLayoutTakesAreBounded) {
  const std::string dir = MakeTempDir("boundhtml");
  auto cells = [](int rows, int columns) {
    std::string html = "<table>";
    for (int r = 0; r < rows; ++r) {
      html += "<tr>";
      for (int c = 0; c < columns; ++c) html += "<td>r" + std::to_string(r) + "c" + std::to_string(c) + "</td>";
      html += "</tr>";
    }
    return html + "</table>";
  };
  std::string filler;
  while (filler.size() <= kMaxStyleBytes) filler += ".x" + std::to_string(filler.size()) + " { margin: 1px }\n";
  struct Case {
    const char* name;
    std::string body;
    const char* seen;  // in the text as it reads
  } cases[] = {
      {"row.htm", cells(1, 1000), "r0c0 r0c1 r0c2"},
      {"rows.htm", cells(200, 30), "r7c0 r7c1"},
      {"small.htm", cells(3, 3), "r1c0\r\nr1c1"},
  };
  for (const Case& c : cases) {
    WriteFile(dir + "/" + c.name, "<html><body>" + c.body + "</body></html>");
    TextDocument d;
    d.SetDataType(kDataHtml);
    d.SetFileName(dir + "/" + c.name);
    d.SetFileLoad(1);
    ASSERT_EQ(d.FileLoad(), 0) << c.name;
    EXPECT_NE(d.Text().find(c.seen), std::string::npos) << c.name << ": " << d.Text().substr(0, 80);
  }
  WriteFile(dir + "/styled.htm", "<html><head><style>" + filler +
                                     "</style><style>p { color: #ff0000 }</style></head>"
                                     "<body><p>plain</p></body></html>");
  TextDocument d;
  d.SetDataType(kDataHtml);
  d.SetFileName(dir + "/styled.htm");
  d.SetFileLoad(1);
  ASSERT_EQ(d.FileLoad(), 0);
  Select(d, 1, 2);
  EXPECT_EQ(d.FontColor(), 0) << "the rule past the bound is left out";
}

// Text that comes in otherwise than by a load (pasted plain, as a web page
// or as rich text, or set from code) is broken as a loaded file's is, with
// every character kept; a paste is still one step to undo.
TEST(TextDocumentEditing, LongTextPastedOrSetIsBrokenAndKeepsItsText) {
  using testing::OneLineOfWords;
  using testing::ShapeOf;
  QClipboard& clipboard = *QGuiApplication::clipboard();
  struct Case {
    const char* name;
    std::size_t bytes;
    bool replacesAll;  // else it goes in between "[" and "]"
    bool undoable;
    std::function<void(TextDocument&, const std::string&)> put;
  } cases[] = {
      {"paste plain", 2u << 20, false, true,
       [&](TextDocument& d, const std::string& t) {
         clipboard.setText(QString::fromStdString(t));
         d.SetClipboardAction(3);
       }},
      {"paste web page", 60000, false, true,
       [&](TextDocument& d, const std::string& t) {
         auto* mime = new QMimeData;
         mime->setHtml(QString::fromStdString("<html><body>" + t + "</body></html>"));
         clipboard.setMimeData(mime);
         d.SetTextFormatted(true);
         d.SetClipboardAction(3);
       }},
      {"rich text at the caret", 60000, false, false,
       [](TextDocument& d, const std::string& t) { d.SetSelFText("{\\rtf1 " + t + "}"); }},
      {"rich text whole", 60000, true, false,
       [](TextDocument& d, const std::string& t) { d.SetFText("{\\rtf1 " + t + "}"); }},
      {"text at the caret", 60000, false, false,
       [](TextDocument& d, const std::string& t) { d.SetSelText(t); }},
      {"text whole", 60000, true, false, [](TextDocument& d, const std::string& t) { d.SetText(t); }},
  };
  for (const Case& c : cases) {
    // Words on one line beyond a paragraph's bound, then a word beyond a
    // run's.
    const std::string text = OneLineOfWords(c.bytes) + std::string(5000, 'x');
    TextDocument d;
    d.SetText("[]");
    d.SetUnDoAction(0);
    d.SetSelStart(1);
    c.put(d, text);
    const testing::Shape got = ShapeOf(d.Text());
    EXPECT_TRUE(got.kept == zt::text::Decode(c.replacesAll ? text : "[" + text + "]")) << c.name;
    EXPECT_LE(got.longestRun, static_cast<std::size_t>(kMaxRunChars)) << c.name;
    EXPECT_LE(got.longestParagraph, static_cast<std::size_t>(kMaxParagraphChars)) << c.name;
    if (c.undoable) {
      d.SetUnDoAction(1);
      EXPECT_EQ(d.Text(), "[]") << c.name;
    }
  }
}

TEST(TextDocumentSearch, TagRuns) {
  TextDocument d;
  d.SetText("aa BB cc DD ee");
  Select(d, 3, 2);
  d.SetHTag(0x20000001);
  Select(d, 9, 2);
  d.SetHTag(0x30000002);
  Select(d, 0, 0);
  EXPECT_EQ(d.FindHTag(0, 1), 1);
  EXPECT_EQ(d.SelStart(), 3);
  EXPECT_EQ(d.SelLength(), 2);
  EXPECT_EQ(d.FindHTag(0, 1), 1);
  EXPECT_EQ(d.SelStart(), 9);
  EXPECT_EQ(d.FindHTag(0, 1), 1);  // round to the start
  EXPECT_EQ(d.SelStart(), 3);
  Select(d, 0, 0);
  EXPECT_EQ(d.FindHTag(0x30000002, 1), 1);
  EXPECT_EQ(d.SelStart(), 9);
  Select(d, 4, 0);
  EXPECT_EQ(d.FindHTag(0x20000001, 0), 1);
  EXPECT_EQ(d.SelStart(), 3);
  Select(d, 10, 0);
  EXPECT_EQ(d.FindHTag(0x30000000, 0), 1);  // the anchor kind's base
  EXPECT_EQ(d.SelStart(), 9);
  EXPECT_EQ(d.FindHTag(0x40000001, 1), 0);
  // A tag at the very start is found from the start.
  Select(d, 0, 2);
  d.SetHTag(0x40000003);
  Select(d, 0, 0);
  EXPECT_EQ(d.FindHTag(0x40000003, 1), 1);
  EXPECT_EQ(d.SelStart(), 0);

  Select(d, 0, 2);
  d.SetNTag(0x50000409);
  Select(d, 12, 2);
  d.SetNTag(0x50000407);
  Select(d, 1, 0);
  EXPECT_GE(d.FindNTag(0, 0), 0);
  EXPECT_EQ(d.SelStart(), 0);
  EXPECT_EQ(d.SelLength(), 2);
  EXPECT_GT(d.FindNTag(0, 1), 0);
  EXPECT_EQ(d.SelStart(), 12);
  EXPECT_LE(d.FindNTag(0, 1), 0);
  Select(d, 5, 0);
  EXPECT_LT(d.FindNTag(0, 0), 0);
}

TEST(TextDocumentSearch, Phrases) {
  TextDocument d;
  d.SetText("The cat and the Cat");
  Select(d, 0, 0);
  EXPECT_EQ(d.FindPhrase("cat", true, true), 4);
  EXPECT_EQ(d.FindPhrase("The", true, true), -1);  // begins at the caret, not after
  EXPECT_EQ(d.FindPhrase("the", true, false), 12);
  Select(d, 4, 0);
  EXPECT_EQ(d.FindPhrase("cat", true, false), 16);
  Select(d, 16, 0);
  EXPECT_EQ(d.FindPhrase("the", false, false), 12);
  EXPECT_EQ(d.FindPhrase("dog", false, false), -1);
  d.SetText("\u00e9t\u00e9\r\n\u00c9T\u00c9");
  Select(d, 0, 0);
  EXPECT_EQ(d.FindPhrase("\u00e9t\u00e9", true, false), 5);
}

TEST(TextDocumentSearch, FontTableScalesEachSizeOnce) {
  TextDocument d;
  d.SetText("small big other");
  Select(d, 6, 3);
  d.SetFontSize(24);
  Select(d, 10, 5);
  d.SetFontName("Times New Roman");
  ASSERT_EQ(d.FontTableSize(), 3);  // "small " and " " share one entry
  for (int32_t i = 0; i < d.FontTableSize(); ++i) {
    FontTableEntry e;
    ASSERT_TRUE(d.FontTableGet(i, e));
    e.size = static_cast<int16_t>(e.size * 2);
    ASSERT_TRUE(d.FontTablePut(i, e));
  }
  Select(d, 0, 5);
  EXPECT_EQ(d.FontSize(), 24);
  Select(d, 6, 3);
  EXPECT_EQ(d.FontSize(), 48);
  Select(d, 10, 5);
  EXPECT_EQ(d.FontSize(), 24);
  FontTableEntry e;
  EXPECT_FALSE(d.FontTableGet(99, e));
}

// A zoom scales every font size; undo takes back the student's typing on
// either side of it and keeps the zoom, which is no edit.
TEST(TextDocumentEditing, UndoTakesBackEditsAndKeepsTheLookChangedBetween) {
  TextDocument d;
  d.SetText("one");
  d.SetUnDoAction(0);
  Select(d, 0, 3);
  const int32_t size = d.FontSize();
  auto zoom = [&d](int32_t times) {
    d.ChangeLook([&d, times] {
      const int32_t start = d.SelStart(), length = d.SelLength();
      Select(d, 0, d.TextLength());
      d.SetFontSize(d.FontSize() * times);
      Select(d, start, length);
    });
  };
  auto sizeOfAll = [&d] {
    Select(d, 0, d.TextLength());
    return d.FontSize();
  };
  zoom(2);
  EXPECT_EQ(d.UnDoAction(), 0);  // a zoom alone is nothing to undo
  d.SetSelect(false);
  d.SetSelStart(3);
  d.SetSelText(" two");
  zoom(2);
  d.SetSelect(false);
  d.SetSelStart(d.TextLength());
  d.SetSelText(" three");
  d.SetUnDoAction(1);
  EXPECT_EQ(d.Text(), "one two");
  EXPECT_EQ(sizeOfAll(), size * 4);
  d.SetUnDoAction(1);
  EXPECT_EQ(d.Text(), "one");
  EXPECT_EQ(sizeOfAll(), size * 4);
  EXPECT_EQ(d.UnDoAction(), 0);
  d.SetUnDoAction(1);
  EXPECT_EQ(sizeOfAll(), size * 4);
}

TEST(TextDocumentLayout, LinesPagesAndPoints) {
  TextDocument d;
  d.SetDocWidth(2880);  // two inches
  std::string text;
  for (int i = 0; i < 120; ++i) text += "Line " + std::to_string(i) + "\r\n";
  const std::string lastParagraph =
      "a long last paragraph that wraps onto more than one line of two inches";
  text += lastParagraph;
  d.SetText(text);
  int32_t x = -1;
  int32_t y = -1;
  EXPECT_TRUE(d.CurToXY(0, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(d.CurToXY(1, 0, x, y));
  int32_t top = 0;
  int32_t height = 0;
  d.LineTopHeight(1, 0, top, height);
  EXPECT_EQ(y, top);
  EXPECT_GT(height, 0);
  d.LineTopHeight(1, 5, top, height);
  EXPECT_EQ(top, -1);
  EXPECT_EQ(height, -1);
  EXPECT_FALSE(d.CurToXY(999, 0, x, y));
  int32_t par = -1;
  int32_t ch = -1;
  d.CurToXY(3, 2, x, y);
  d.PointToChar(x + 5, y + 5, par, ch);
  EXPECT_EQ(par, 3);
  EXPECT_EQ(ch, 2);

  // Lines count over the whole text; the last paragraph wraps.
  d.SetSelStart(d.TextLength());
  const int32_t last = d.LineNumber();
  EXPECT_GT(last, 121);
  d.SetLineNumber(5);
  EXPECT_EQ(d.CurPar(), 5);
  d.SetLineNumber(100000);
  EXPECT_EQ(d.LineNumber(), last);
  d.SetLineNumber(120);
  EXPECT_EQ(d.SelStart(), d.TextLength() - static_cast<int32_t>(lastParagraph.size()));

  // Pages: the page's height less its margins, and breaks before
  // paragraphs.
  d.SetSelStart(0);
  EXPECT_EQ(d.PageNumber(), 0);
  d.SetSelStart(d.TextLength());
  const int32_t pages = d.PageNumber() + 1;
  EXPECT_GE(pages, 2);
  d.SetPageMarginTop(5000);
  d.SetPageMarginBottom(5000);
  EXPECT_GT(d.PageNumber() + 1, pages);
  d.SetCurPar(2);
  const int32_t before = d.PageNumber();
  d.SetSelFText("\\page ");
  d.SetSelect(false);
  d.SetCurPar(3);
  EXPECT_EQ(d.PageNumber(), before + 1);
  EXPECT_GT(d.ContentHeight(), 0);
}

TEST(TextDocumentEditing, UndoAndClipboard) {
  TextDocument d;
  d.SetText("one");
  d.SetUnDoAction(0);
  EXPECT_EQ(d.UnDoAction(), 0);
  d.SetSelStart(3);
  d.SetSelText(" two");
  EXPECT_EQ(d.UnDoAction(), 1);
  d.SetUnDoAction(1);
  EXPECT_EQ(d.Text(), "one");

  // A block of replacements and marks is one step, undone whole.
  d.SetText("teh cat teh dog");
  d.SetUnDoAction(0);
  d.BeginEditBlock();
  Select(d, 0, 3);
  d.SetSelText("the");
  Select(d, 8, 3);
  d.SetSelText("the");
  Select(d, 12, 3);
  d.SetFontUserMark1(kTrue);
  d.EndEditBlock();
  EXPECT_EQ(d.Text(), "the cat the dog");
  d.SetUnDoAction(1);
  EXPECT_EQ(d.Text(), "teh cat teh dog");
  EXPECT_EQ(d.UnDoAction(), 0);

  d.SetText("bold plain");
  Select(d, 0, 4);
  d.SetFontBold(kTrue);
  d.SetClipboardAction(2);
  TextDocument e;
  e.SetText("[]");
  e.SetSelStart(1);
  e.SetTextFormatted(true);
  e.SetClipboardAction(3);
  EXPECT_EQ(e.Text(), "[bold]");
  EXPECT_EQ(e.SelStart(), 5);  // after what was pasted
  Select(e, 1, 4);
  EXPECT_EQ(e.FontBold(), kTrue);
  e.SetTextFormatted(false);
  e.SetSelect(false);
  e.SetSelStart(0);
  e.SetClipboardAction(3);
  EXPECT_EQ(e.Text(), "bold[bold]");
  Select(e, 0, 4);
  EXPECT_EQ(e.FontBold(), kFalse);
  // Cut removes what it copies.
  Select(d, 4, 6);
  d.SetClipboardAction(1);
  EXPECT_EQ(d.Text(), "bold");
}

}  // namespace
}  // namespace ATX45Lib
