// Zandrel Tessaly - GPL-3.0-or-later
// Formatted text through the RTF reader and writer: what the writer
// writes reads back whole; RTF from word processors and the program's
// fragments read as expected; damaged input is read as far as it goes.
#include "platform/rtf/richtextreader.h"
#include "platform/rtf/richtextwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/rtfcases.h"

namespace zt::rtf {
namespace {

// What a reader hands out, gathered: paragraphs of items.
struct Item {
  enum Kind { kText, kPicture, kHidden } kind = kText;
  std::string text;
  CharFormat format;
  Picture picture;
  bool operator==(const Item&) const = default;
};

struct Para {
  ParaFormat format;
  bool specified = false;
  bool ended = false;
  std::vector<Item> items;
  bool operator==(const Para&) const = default;
};

struct Content {
  DocFormat page;
  std::vector<Para> paras{Para{}};
  bool operator==(const Content&) const = default;
};

class Recorder : public ContentSink {
 public:
  Content content;
  void Text(std::string_view utf8, const CharFormat& format) override {
    auto& items = content.paras.back().items;
    if (!items.empty() && items.back().kind == Item::kText && items.back().format == format) {
      items.back().text.append(utf8);
    } else {
      items.push_back(Item{Item::kText, std::string(utf8), format, {}});
    }
  }
  void ParagraphEnd(const ParaFormat& format, bool specified) override {
    Para& p = content.paras.back();
    p.format = format;
    p.specified = specified;
    p.ended = true;
    content.paras.push_back(Para{});
  }
  void Image(const Picture& picture, const CharFormat& format) override {
    content.paras.back().items.push_back(Item{Item::kPicture, {}, format, picture});
  }
  void HiddenGroup(std::string_view rtf) override {
    content.paras.back().items.push_back(Item{Item::kHidden, std::string(rtf), {}, {}});
  }
  void Document(const DocFormat& format) override { content.page = format; }
  void End(const ParaFormat& format, bool specified) override {
    content.paras.back().format = format;
    content.paras.back().specified = specified;
  }
};

Content Read(std::string_view rtf, bool* damaged = nullptr, const CharFormat& initial = {}) {
  Recorder r;
  RichTextReader reader(r);
  reader.SetInitialFormat(initial);
  const bool ok = reader.Read(rtf);
  if (damaged) *damaged = !ok;
  return r.content;
}

std::string Write(const Content& c, bool closed = true) {
  RichTextWriter w(c.page, "Arial");
  for (std::size_t k = 0; k < c.paras.size(); ++k) {
    const Para& p = c.paras[k];
    w.BeginParagraph(p.format);
    for (const Item& it : p.items) {
      if (it.kind == Item::kText) w.Text(it.text, it.format);
      if (it.kind == Item::kPicture) w.Image(it.picture, it.format);
      if (it.kind == Item::kHidden) w.HiddenGroup(it.text);
    }
    if (p.ended) w.EndParagraph();
  }
  return w.Finish(closed);
}

// The plain text of content, paragraphs ended by CR LF.
std::string PlainText(const Content& c) {
  std::string s;
  for (const Para& p : c.paras) {
    for (const Item& it : p.items)
      if (it.kind == Item::kText) s += it.text;
    if (p.ended) s += "\r\n";
  }
  return s;
}

CharFormat Fmt(std::string font = "Arial") {
  CharFormat c;
  c.font = std::move(font);
  return c;
}

// A paragraph written by the writer always comes back as specified, with
// the default font named.
Para P(std::vector<Item> items, ParaFormat f = {}, bool ended = true) {
  return Para{std::move(f), true, ended, std::move(items)};
}

Item T(std::string text, CharFormat f = Fmt()) { return Item{Item::kText, std::move(text), f, {}}; }

TEST(RichTextRoundTrip, TableOfDocuments) {
  CharFormat bold = Fmt();
  bold.bold = true;
  CharFormat rich = Fmt("Times New Roman");
  rich.halfPoints = 37;
  rich.italic = true;
  rich.strike = true;
  rich.underline = true;
  rich.underlineColour = 0x0000FF;
  rich.colour = 0x123456;
  rich.background = 0x00FFFF;
  CharFormat super = Fmt();
  super.offset = 24;  // superscript by the font's size
  CharFormat raised = Fmt();
  raised.offset = 7;
  CharFormat lowered = Fmt();
  lowered.offset = -24;
  CharFormat dn = Fmt();
  dn.offset = -5;
  CharFormat tagged = Fmt();
  tagged.htag = 0x20000005;
  tagged.ntag = 0x50000409;
  CharFormat highTag = Fmt();
  highTag.htag = 0x90000001;  // beyond a signed 32-bit parameter
  CharFormat link = Fmt();
  link.link = "https://example.org/a?b=c#top";
  link.htag = 2000001;
  CharFormat cyrillicFont = Fmt("\u0410\u0440\u0438\u0430\u043b");

  ParaFormat centred;
  centred.align = Alignment::Centre;
  ParaFormat indented;
  indented.align = Alignment::Justify;
  indented.leftIndent = 720;
  indented.rightIndent = 360;
  indented.firstIndent = -240;
  indented.spaceBefore = 120;
  indented.spaceAfter = 60;
  indented.lineSpacing = 540;
  ParaFormat tabs;
  tabs.align = Alignment::Right;
  tabs.tabs = {{810, TabKind::Left}, {4320, TabKind::Right}, {5040, TabKind::Centre},
               {6000, TabKind::Decimal}};
  tabs.lineSpacing = 360;
  tabs.lineMultiple = true;
  ParaFormat pageBreak;
  pageBreak.pageBreakBefore = true;
  pageBreak.bits = 0x23;
  pageBreak.border = 0x40200;

  Picture png{"png", std::string("\x89PNG\r\n\x1a\n\0\x01\xff", 11), 1440, 720, 4, 2};
  Picture jpeg{"jpeg", std::string("\xff\xd8\xff\xe0 jpeg", 9), 0, 0, 0, 0};

  const std::vector<std::vector<Para>> docs = {
      {P({T("Hello")}, {}, false)},
      {P({T("one")}), P({T("two")}), P({}, {}, false)},
      {P({T("plain "), T("bold", bold), T(" and "), T("rich", rich)}, centred, false)},
      {P({T("x"), T("2", super), T("r", raised), T("l", lowered), T("d", dn)}, indented)},
      {P({T("anchor", tagged), T(" high", highTag), T("link", link)}, tabs, false)},
      {P({T("caf\u00e9 \u2019q\u2019 \u0434\u0430 \u4e2d\u6587 \U0001F600 \u0081\u009d")}),
       P({T("tab\there, line\nbreak {braces} back\\slash ctl\x01")}, pageBreak)},
      {P({T("font ", cyrillicFont), T("name")}, {}, false)},
      // A NUL character and a font name with a control character.
      {P({T(std::string("nul\0byte", 8), Fmt("Tab\tFont"))}, {}, false)},
      {P({T("pic "), Item{Item::kPicture, {}, Fmt(), png}, T(" "),
          Item{Item::kPicture, {}, tagged, jpeg}})},
      {P({Item{Item::kHidden, "{\\*\\zndr 12,0,0,0}", {}, {}}, T("word"),
          Item{Item::kHidden, "{\\*\\zndr 13,0,0,0}", {}, {}},
          Item{Item::kHidden, "{\\*\\zndr 14,0,0,0}", {}, {}}, T(" next")},
         {}, false)},
  };
  for (std::size_t k = 0; k < docs.size(); ++k) {
    Content c;
    c.page.marginLeft = 1000;
    c.page.marginTop = 500;
    c.paras = docs[k];
    const std::string rtf = Write(c);
    bool damaged = true;
    const Content back = Read(rtf, &damaged);
    EXPECT_FALSE(damaged) << k;
    // After a last paragraph end the text goes on in an empty paragraph
    // of the same format.
    if (c.paras.back().ended)
      c.paras.push_back(Para{c.paras.back().format, false, false, {}});
    EXPECT_EQ(back, c) << "document " << k << ":\n" << rtf;
    // The output is ASCII, so it survives any 8-bit channel.
    for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << k;
  }
}

TEST(RichTextWriter, EveryFontEntryHasAName) {
  // Names a font table cannot hold go to the default font, never to an
  // entry without a name.
  Content c;
  c.paras = {P({T("a", Fmt(" ; ")), T("b", Fmt(" Arial ")), T("c", Fmt("Times"))}, {}, false)};
  const std::string rtf = Write(c);
  EXPECT_EQ(rtf.find(" ;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset0 Times;}"), std::string::npos) << rtf;
  const Content back = Read(rtf);
  ASSERT_EQ(back.paras.front().items.size(), 2u);
  EXPECT_EQ(back.paras.front().items[0], T("ab"));
  EXPECT_EQ(back.paras.front().items[1], T("c", Fmt("Times")));
}

// Hidden groups in a plain document come back with the character they
// stood in front of, and take no text.
TEST(RichTextReader, HiddenGroupsStayInFrontOfTheirWord) {
  const Content c = Read(
      "{\\rtf1\\ATXph0\\margt0\\plain\\fs24 {\\*\\zndr 1,0,0,0}The {\\*\\zndr 2,0,0,0}cat"
      "\\line\\highlight9 x\\highlight-1 y}");
  ASSERT_EQ(c.paras.size(), 1u);
  const auto& items = c.paras[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "{\\*\\zndr 1,0,0,0}");
  EXPECT_EQ(items[1].text, "The ");
  EXPECT_EQ(items[2].text, "{\\*\\zndr 2,0,0,0}");
  EXPECT_EQ(items[3].text, "cat\nxy");
  EXPECT_EQ(PlainText(c), "The cat\nxy");
}

// Fragments have no header: they start in the format they are given and
// set paragraph formats only when they name them.
TEST(RichTextReader, Fragments) {
  CharFormat at = Fmt("Verdana");
  at.halfPoints = 36;
  at.colour = 0x0000FF;
  struct Case {
    const char* rtf;
    const char* text;
    std::size_t paragraphs;
    bool specified;
  };
  const Case cases[] = {
      {" \\par", " \r\n", 2, false},
      {" \\par \\par", " \r\n\r\n", 3, false},
      {" \\tab ", " \t", 1, false},
      {"\\tab ------ \\par", "\t------ \r\n", 2, false},
      {"\\'e9", "\u00e9", 1, false},
      {"\\qc ", "", 1, true},
      {"\\pard \\par text \\par", "\r\ntext \r\n", 3, false},
      {"\\page ", "\r\n", 2, false},
      {"a\\page b", "a\r\nb", 2, false},
      {"a\\par \\page b", "a\r\nb", 2, false},
      {"a\\par \\page \\par b", "a\r\n\r\nb", 3, false},
      {"a}b", "a", 1, false},
  };
  for (const Case& k : cases) {
    bool damaged = true;
    const Content c = Read(k.rtf, &damaged, at);
    EXPECT_FALSE(damaged) << k.rtf;
    EXPECT_EQ(PlainText(c), k.text) << k.rtf;
    EXPECT_EQ(c.paras.size(), k.paragraphs) << k.rtf;
    EXPECT_EQ(c.paras.back().specified, k.specified) << k.rtf;
    for (const Para& p : c.paras)
      for (const Item& it : p.items) EXPECT_EQ(it.format, at) << k.rtf;
  }
  // A size word changes the format the fragment started in, and only that.
  const Content sized = Read("\\fs20 small", nullptr, at);
  CharFormat small = at;
  small.halfPoints = 20;
  EXPECT_EQ(sized.paras[0].items.at(0).format, small);
  // "\page" ends the paragraph and breaks the page before the next one;
  // after a paragraph's end it only breaks the page.
  for (const char* rtf : {"a\\page b", "a\\par \\page b"}) {
    const Content paged = Read(rtf, nullptr, at);
    ASSERT_EQ(paged.paras.size(), 2u) << rtf;
    EXPECT_FALSE(paged.paras[0].format.pageBreakBefore) << rtf;
    EXPECT_TRUE(paged.paras[1].format.pageBreakBefore) << rtf;
  }
  EXPECT_EQ(Read("\\qc x", nullptr, at).paras[0].format.align, Alignment::Centre);
}

// RTF as word processors and older programs write it.
TEST(RichTextReader, ForeignDocuments) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  const Case cases[] = {
      // Groups the text has no part in are skipped.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial{\\*\\panose 0}{\\*\\falt X};}}"
       "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator W;}"
       "{\\header head}{\\footer foot}{\\*\\unknown {\\b skipped}}Body\\par}",
       "Body\r\n"},
      // List numbers older readers show, and bullets.
      {"{\\rtf1{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb x}}Item\\par"
       "{\\listtext\\pard\\plain 1.\\tab}Two}",
       "\u00b7\tItem\r\n1.\tTwo"},
      // A field shows its result; the instruction stays out.
      {"{\\rtf1{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{3}}} of 9}", "3 of 9"},
      // Pictures for older readers are skipped when the new form is there.
      {"{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}",
       "ab"},
      // An object shows its result.
      {"{\\rtf1 x{\\object\\objemb{\\*\\objdata 0102}{\\result y}}z}", "xyz"},
      // A font's character set names the code page of its bytes.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "\\f1\\'e4\\'e0 {\\f0\\'e9}\\'e4}",
       "\u0434\u0430 \u00e9\u0434"},
      {"{\\rtf1\\uc2 \\u8217\\'92\\'92s \\emdash\\endash\\bullet\\lquote\\rquote"
       "\\ldblquote\\rdblquote\\~x\\-y\\_z}",
       "\u2019s \u2014\u2013\u2022\u2018\u2019\u201c\u201d xy-z"},
      // Table cells become tabs, rows paragraph ends; hidden text stays out.
      {"{\\rtf1\\trowd\\cellx100\\cellx200 a\\cell b\\cell\\row {\\v hidden}c}",
       "a\tb\t\r\nc"},
      {"{\\rtf1 before\\sect after}", "before\r\nafter"},
  };
  for (const Case& k : cases) {
    bool damaged = true;
    const Content c = Read(k.rtf, &damaged);
    EXPECT_FALSE(damaged) << k.rtf;
    EXPECT_EQ(PlainText(c), k.text) << k.rtf;
  }
  for (const auto& k : zt::testing::kRtfTextCases) {
    std::string text = PlainText(Read(k.rtf));
    EXPECT_EQ(text, k.text) << k.rtf;
  }
}

TEST(RichTextReader, FormatsOfForeignDocuments) {
  const Content c = Read(
      "{\\rtf1\\deff1{\\fonttbl{\\f0 Times;}{\\f1 Verdana;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134 "
      "{\\f0\\fs28\\cf1\\ul\\ulc2\\highlight2 a}\\cf0 b{\\super c}{\\sub d}{\\up12 e}"
      "\\plain f\\par\\pard\\li720\\tqr\\tx4320\\tx5000\\sl-300\\slmult0 g}");
  EXPECT_EQ(c.page.paperWidth, 11906);
  EXPECT_EQ(c.page.marginLeft, 1134);
  EXPECT_EQ(c.page.marginTop, 1417);
  ASSERT_EQ(c.paras.size(), 2u);
  const auto& items = c.paras[0].items;
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].format.font, "Times");
  EXPECT_EQ(items[0].format.halfPoints, 28);
  EXPECT_EQ(items[0].format.colour, 0x0000FFu);
  EXPECT_EQ(items[0].format.background, 0xFF0000u);
  EXPECT_TRUE(items[0].format.underline);
  EXPECT_EQ(items[0].format.underlineColour, 0xFF0000u);
  EXPECT_EQ(items[1].format.colour, kNoColour);  // entry 0 is the automatic colour
  EXPECT_EQ(items[2].format.offset, 24);
  EXPECT_EQ(items[3].format.offset, -24);
  EXPECT_EQ(items[4].format.offset, 12);
  EXPECT_EQ(items[5].text, "f");
  EXPECT_EQ(items[5].format.font, "Verdana");  // "\plain" goes back to the default font
  const ParaFormat& f = c.paras[1].format;
  EXPECT_EQ(f.leftIndent, 720);
  ASSERT_EQ(f.tabs.size(), 2u);
  EXPECT_EQ(f.tabs[0], (TabStop{4320, TabKind::Right}));
  EXPECT_EQ(f.tabs[1], (TabStop{5000, TabKind::Left}));
  EXPECT_EQ(f.lineSpacing, -300);
}

TEST(RichTextReader, PicturesOfEveryKindWeShow) {
  // A 1x1 24-bit bitmap: info header, then one padded row.
  std::string dibHex = "28000000" "01000000" "01000000" "0100" "1800" "00000000" "04000000"
                       "00000000" "00000000" "00000000" "00000000" "0000ff00";
  const Content c = Read("{\\rtf1{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal300\\pichgoal600"
                         "\\picscalex50\\picscaley200 " + dibHex + "}"
                         "{\\pict\\pngblip\\bin4 \x89PNG}{\\pict\\emfblip 0102}}");
  const auto& items = c.paras[0].items;
  ASSERT_EQ(items.size(), 2u);  // the metafile cannot be shown and is left out
  EXPECT_EQ(items[0].picture.format, "bmp");
  EXPECT_EQ(items[0].picture.bytes.substr(0, 2), "BM");
  EXPECT_EQ(items[0].picture.bytes.size(), 14u + 44u);
  EXPECT_EQ(items[0].picture.widthTwips, 150);
  EXPECT_EQ(items[0].picture.heightTwips, 1200);
  EXPECT_EQ(items[1].picture.bytes, "\x89PNG");
}

// Damaged input: read as far as it goes, said so, nothing invented.
TEST(RichTextReader, DamagedInput) {
  struct Case {
    std::string rtf;
    const char* text;
  };
  const Case cases[] = {
      {"{\\rtf1 cut off\\par in the midd", "cut off\r\nin the midd"},
      {"{\\rtf1 " + std::string(2000, '{') + "deep" + std::string(2000, '}') + " after}",
       " after"},
      {"{\\rtf1 bad\\li5x word}", "bad word"},
      {"{\\rtf1 a{\\pict\\pngblip 89zz50}b}", "ab"},
      {"{\\rtf1 a{\\pict\\dibitmap0 2800}b}", "ab"},
      {"{\\rtf1 bin\\bin99999 xyz}", "binxyz"},
  };
  for (const Case& k : cases) {
    bool damaged = false;
    const Content c = Read(k.rtf, &damaged);
    EXPECT_TRUE(damaged) << k.rtf.substr(0, 40);
    EXPECT_EQ(PlainText(c), k.text) << k.rtf.substr(0, 40);
  }
  // A fragment may end inside a group or close one it never opened.
  bool damaged = true;
  Read("{\\b open", &damaged);
  EXPECT_FALSE(damaged);
}

TEST(RichTextWriter, OpenFormEndsWithTheLastParagraphEnd) {
  Content c;
  c.paras = {P({T("a")})};
  const std::string open = Write(c, false);
  EXPECT_EQ(open.substr(open.size() - 7), "\\par \r\n");
  EXPECT_EQ(PlainText(Read(open)), "a\r\n");
  EXPECT_EQ(Write(c).back(), '}');
}

}  // namespace
}  // namespace zt::rtf
