// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/html/parsedhtml.h"

#include <gtest/gtest.h>

#include "controls/common/html/htmlnodepool.h"
#include "controls/common/html/tests/htmltesthelpers.h"
#include "platform/core/text.h"

namespace ctlcommon {
namespace {

using testing::Dump;

// Checks parsing, copying, node pooling and entity decoding against literal expectations. Most
// parsing tests are table driven: a case struct holds a name, an input and the expected result, a
// parameterized fixture runs one check, and the instantiation lists the cases. Node structure is
// compared through Dump, which flattens a document into kind, depth and text, so one string covers
// tokenizing, pairing and nesting together. The pool test compares counts taken before and after a
// document's life, because the pool is shared by the whole process.
struct TokenCase {
  const char* name;
  const char* input;
  const char* nodes;
};

class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, GivesNodesKindsAndDepths) {
  CParsedHTML doc(GetParam().input);
  EXPECT_EQ(Dump(doc), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Tokenizer,
    ::testing::Values(
        TokenCase{"TwoBlanksAreOneSpace", "ab  cd", "W0ab|S0  |W0cd"},
        TokenCase{"HighBytesAreWords", "x \xC3\xA9t\xE9", "W0x|S0 |W0\xC3\xA9t\xE9"},
        TokenCase{"NbspJoinsBlanks", "a&nbsp;&nbsp;b", "W0a|S0&nbsp;&nbsp;|W0b"},
        TokenCase{"NbspCaseCounts", "a&NBSP;b", "W0a&NBSP;b"},
        TokenCase{"CrossingEndsPairPastLoneStart", "<b><i>x</b></i>",
                  "PS0<b>|PS1<i>|W2x|PE1</b>|PE0</i>"},
        TokenCase{"EndTagPairsWithNearestStart", "<p>a<p>b</p>",
                  "LS0<p>|W0a|PS0<p>|W1b|PE0</p>"},
        TokenCase{"SelfClosingOpensNoLevel", "<br/>x<br>y", "PS0<br/>|W0x|LS0<br>|W0y"},
        TokenCase{"StrayEndStaysLone", "x</b>", "W0x|LE0</b>"},
        TokenCase{"CommentRunsToItsEnd", "<!-- a <b> -->z", "C0<!-- a <b> -->|W0z"},
        TokenCase{"UnterminatedCommentTakesTheRest", "a<!-- b c", "W0a|C0<!-- b c"},
        TokenCase{"ScriptBodyIsOneComment", "<script>if(a</b)x();</script>",
                  "PS0<script>|C1if(a</b)x();|PE0</script>"},
        TokenCase{"ScriptEndAnyCase", "<SCRIPT>x</ScRiPt>", "PS0<SCRIPT>|C1x|PE0</ScRiPt>"},
        TokenCase{"EmptyScriptGivesTwoTags", "<script></script>", "PS0<script>|PE0</script>"},
        TokenCase{"UnendedScriptTakesTheRest", "<script>a b <p>", "LS0<script>|C0a b <p>"},
        TokenCase{"SelfClosingScriptIsNoScript", "<script/><b>x</b>",
                  "PS0<script/>|PS0<b>|W1x|PE0</b>"},
        TokenCase{"QuotedGreaterThanStaysInTag", "<a title=\"x>y\">z</a>",
                  "PS0<a title=\"x>y\">|W1z|PE0</a>"},
        TokenCase{"StrayApostropheIsOrdinary", "<a it's>x</a>", "PS0<a it's>|W1x|PE0</a>"},
        TokenCase{"QuoteAfterBlankAndEquals", "<a b= 'c>d'>e", "LS0<a b= 'c>d'>|W0e"},
        TokenCase{"UnterminatedTagTakesTheRest", "x<a href=\"y", "W0x|LS0<a href=\"y"},
        TokenCase{"LessThanAloneIsATag", "a < b", "W0a|S0 |LS0< b"},
        TokenCase{"DoctypeIsLoneStart", "<!DOCTYPE html><html></html>",
                  "LS0<!DOCTYPE html>|PS0<html>|PE0</html>"},
        TokenCase{"EmptyInput", "", ""}));

TEST(Tokenizer, StopsAtTheFirstZeroByte) {
  // The explicit length of 8 carries the zero byte and the markup after it into the parser; a
  // plain literal would already end at ab and the test would prove nothing.
  CParsedHTML doc(std::string("ab\0<b>cd", 8));
  EXPECT_EQ(Dump(doc), "W0ab");
}

struct ReferenceCase {
  const char* name;
  const char* input;
  const char* text;
};

class References : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(References, KeepLengthAndOffsets) {
  CParsedHTML doc(GetParam().input);
  EXPECT_EQ(doc.GetHTML(), GetParam().text);
  // Equal length is the rule behind the padding: a rewritten reference must not move the Offset of
  // anything after it.
  EXPECT_EQ(doc.GetHTML().size(), std::string(GetParam().input).size());
}

// The em dash reference has 7 bytes and so has its name, so the name replaces it. The bullet's
// name has only 6, so its code page number 149 is written instead, padded with a zero to 0149 to
// fill the 7 bytes. 65601 is 65536 + 65, so its low 16 bits give 65, which is below 256 and stays
// as written.
INSTANTIATE_TEST_SUITE_P(
    Pages, References,
    ::testing::Values(
        ReferenceCase{"EmDashGetsItsName", "a&#8212;b", "a&mdash;b"},
        ReferenceCase{"RightQuoteGetsItsName", "it&#8217;s", "it&rsquo;s"},
        ReferenceCase{"BulletNameTooShortIsPadded", "&#8226;", "&#0149;"},
        ReferenceCase{"EuroIsPadded", "&#8364;", "&#0128;"},
        ReferenceCase{"LongDigitsArePadded", "&#00008212;", "&#00000151;"},
        ReferenceCase{"LowReferenceStays", "&#233;&#255;", "&#233;&#255;"},
        ReferenceCase{"HexAndNamedStay", "&#x2014;&mdash;", "&#x2014;&mdash;"},
        ReferenceCase{"MissingInCodePageStays", "&#1046;", "&#1046;"},
        ReferenceCase{"Low16BitsCount", "&#65601;", "&#65601;"},
        ReferenceCase{"NoSemicolonStays", "&#8212 x", "&#8212 x"},
        ReferenceCase{"InTagsNothingChanges", "<a title=\"&#8212;\">", "<a title=\"&#8212;\">"}));

TEST(Tokenizer, OffsetsAndIndexesAreRunningSums) {
  CParsedHTML doc("<p class=x>Hello  &#8212; world</p>\n<!-- c -->");
  int32_t offset = 0;
  int32_t index = 0;
  for (CHTMLNode* p = doc.First; p; p = p->Next) {
    EXPECT_EQ(p->Offset, offset);
    EXPECT_EQ(p->Index, index++);
    offset += static_cast<int32_t>(p->Text.size());
  }
  // Nine nodes: the P start tag, Hello, the double blank, the dash, a blank, world, the end tag,
  // the newline and the comment.
  EXPECT_EQ(doc.Last->Index, 8);
}

struct CharsetCase {
  const char* name;
  const char* input;
  const char* charset;
};

class Charsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charsets, AreNotedFromTheHeadOrXml) {
  CParsedHTML doc(GetParam().input);
  EXPECT_EQ(doc.Charset, GetParam().charset);
}

// The expected values are lower case whatever the page wrote. In BlanksAndEqualsSkipped the value
// starts after the blanks and the equals sign and ends at the next blank, so the trailing x is not
// part of it.
INSTANTIATE_TEST_SUITE_P(
    Pages, Charsets,
    ::testing::Values(
        CharsetCase{"NoneDeclared", "<html><body>x</body></html>", "iso-8859-1"},
        CharsetCase{"MetaInHead",
                    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                    "</head>",
                    "utf-8"},
        CharsetCase{"BlanksAndEqualsSkipped",
                    "<head><META content='text/html; charset = Windows-1252 x'></head>", "windows-1252"},
        CharsetCase{"LastMetaWins",
                    "<head><meta content=\"charset=koi8-r\"><meta content=\"charset=utf-8\"></head>",
                    "utf-8"},
        CharsetCase{"MetaOutsideHeadIgnored",
                    "<head></head><meta content=\"text/html; charset=utf-8\">", "iso-8859-1"},
        CharsetCase{"CharsetWordIsCaseSensitive",
                    "<head><meta content=\"text/html; CHARSET=utf-8\"></head>", "iso-8859-1"},
        CharsetCase{"XmlDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "utf-8"}));

struct AttributeCase {
  const char* name;
  const char* tag;
  const char* attribute;
  const char* value;
};

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attributes, AreReadAsWritten) {
  CParsedHTML doc(GetParam().tag);
  // Stops the case here, since the next line dereferences First.
  ASSERT_NE(doc.First, nullptr);
  EXPECT_EQ(doc.First->GetAttribute(GetParam().attribute), GetParam().value);
}

// An unquoted value ends at a space or the closing bracket, while a tab or slash stays part of it.
// In MissingCloseEndsList the open quote swallows the rest of the tag, so href is never seen as an
// attribute. An empty value does not end the search: FirstNonEmptyWins passes over the first id
// and answers b.
INSTANTIATE_TEST_SUITE_P(
    Tags, Attributes,
    ::testing::Values(
        AttributeCase{"DoubleQuoted", "<a href=\"x y\">", "href", "x y"},
        AttributeCase{"SingleQuoted", "<a href='x\"y'>", "href", "x\"y"},
        AttributeCase{"NameAnyCase", "<a href=\"x\">", "HREF", "x"},
        AttributeCase{"UnquotedEndsAtSpace", "<a href=x/y z=1>", "href", "x/y"},
        AttributeCase{"UnquotedKeepsTabsAndSlash", "<a href=x\ty/>", "href", "x\ty/"},
        AttributeCase{"UnquotedEndsAtGreaterThan", "<td width=5>", "width", "5"},
        AttributeCase{"WithoutValue", "<input checked name=n>", "name", "n"},
        AttributeCase{"MissingCloseEndsList", "<a title=\"x href=y>", "href", ""},
        AttributeCase{"FirstNonEmptyWins", "<a id=\"\" ID=\"b\" id=c>", "id", "b"},
        AttributeCase{"NamesWithColonAndDash", "<svg xml:lang=en data-x=1>", "data-x", "1"},
        AttributeCase{"EndTagHasNone", "</a href=x>", "href", ""},
        AttributeCase{"WordHasNone", "href=x", "href", ""}));

TEST(Tokenizer, CopyKeepsNodesAndPairs) {
  CParsedHTML doc("<head><meta content=\"charset=utf-8\"></head><b>x<br/></b>");
  CParsedHTML copy(&doc);
  EXPECT_EQ(Dump(copy), Dump(doc));
  EXPECT_EQ(copy.Charset, "utf-8");
  CHTMLNode* b = copy.First->FindTag("b");
  ASSERT_NE(b, nullptr);
  // Partners must point into the copy's own list; a link into doc would dangle once doc is
  // destroyed.
  EXPECT_EQ(b->Partner, copy.Last);
  EXPECT_EQ(copy.Last->Partner, b);
  CHTMLNode* br = b->FindTag("br");
  EXPECT_EQ(br->Partner, br);
  // nullptr selects the pointer constructor, because a conversion to a pointer ranks above the
  // user-defined one to string_view.
  CParsedHTML none(nullptr);
  EXPECT_EQ(none.First, nullptr);
  EXPECT_EQ(none.Charset, "");
}

TEST(NodePool, GrowsByBlocksAndTakesNodesBack) {
  const std::size_t blocks = HTMLNodePool::BlockCount();
  const std::size_t free = HTMLNodePool::FreeCount();
  std::string page;
  // 101 words with the final blank removed leave 100 blanks between them, hence 201 nodes and a
  // last Index of 200.
  for (int i = 0; i < 101; ++i) page += "w ";
  page.pop_back();  // 201 nodes
  {
    CParsedHTML doc(page);
    EXPECT_EQ(doc.Last->Index, 200);
    // Earlier tests may have left enough free nodes, so growth is required only when fewer than
    // 201 were available.
    if (free < 201) {
      EXPECT_GT(HTMLNodePool::BlockCount(), blocks);
    }
  }
  // Checked after the inner scope has destroyed the document: all its nodes are free again, along
  // with the rest of any block added for it.
  EXPECT_EQ(HTMLNodePool::FreeCount(),
            free + (HTMLNodePool::BlockCount() - blocks) * HTMLNodePool::kBlockSize);
}

TEST(Entities, NamesOfTheWesternCodePage) {
  EXPECT_EQ(EntityNameForByte(151), "&mdash;");
  EXPECT_EQ(EntityNameForByte(160), "&nbsp;");
  EXPECT_EQ(EntityNameForByte(255), "&yuml;");
  EXPECT_EQ(EntityNameForByte(34), "&quot;");
  EXPECT_EQ(EntityNameForByte(159), "&Yuml;");
  EXPECT_EQ(EntityNameForByte(129), "");
  EXPECT_EQ(EntityNameForByte('a'), "");
  // Every byte's name decodes back to the byte's character.
  int named = 0;
  for (int b = 1; b < 256; ++b) {
    const std::string_view name = EntityNameForByte(static_cast<unsigned char>(b));
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(DecodeHtmlText(name), zt::text::FromCp1252(std::string(1, static_cast<char>(b)))) << name;
  }
  // The sum is 27 for bytes 128 to 159, of which windows-1252 leaves five unassigned, 96 for 160
  // to 255, and 4 for the quote, ampersand and angle brackets.
  EXPECT_EQ(named, 127);
}

TEST(Entities, ReferencesDecodeAndTheRestStandsAsItIs) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"caf&eacute; &amp; &lt;b&gt;", "caf\u00e9 & <b>"},
      {"&#233;&#xE9;&#XE9;", "\u00e9\u00e9\u00e9"},
      {"&#150;&alpha;&zcaron;", "\u2013\u03b1\u017e"},  // 128-159 as the code page has them
      {"&#0;&#xD800;&#99999999;", "\ufffd\ufffd\ufffd"},
      {"&Eacute;&EACUTE;", "\u00c9&EACUTE;"},  // names are case-sensitive
      {"AT&T; &#x; &; &#12a; &verylongname12;", "AT&T; &#x; &; &#12a; &verylongname12;"},
      {"no semicolon &amp", "no semicolon &amp"},
  };
  // Zero, a surrogate and a number beyond Unicode each decode to U+FFFD, whereas malformed or
  // unknown references come back unchanged, ampersand included.
  for (const Case& c : cases) EXPECT_EQ(DecodeHtmlText(c.in), c.out) << c.in;
  EXPECT_EQ(EntityCode("hellip"), U'\u2026');
  EXPECT_EQ(EntityCode("nope"), 0u);
}

}  // namespace
}  // namespace ctlcommon
