// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speechtags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/speech/insertmarksctrl.h"
#include "controls/speech/ssmltranslator.h"

namespace {

using vocalon::TagKind;
using vocalon::TagItem;

// A item as one short text: T"..." for text, Kind=value or Kind"text".
std::string Describe(const TagItem& p) {
  switch (p.kind) {
    case TagKind::Text: return "T\"" + p.text + "\"";
    case TagKind::Bookmark: return "Mrk=" + std::to_string(p.value);
    case TagKind::Pause: return "Pau=" + std::to_string(p.value);
    case TagKind::Phonemes: return "Pho\"" + p.text + "\"";
    case TagKind::Emphasis: return "Emp=" + std::to_string(p.value);
    case TagKind::Speed: return "Spd=" + std::to_string(p.value);
    case TagKind::Volume: return "Vol=" + std::to_string(p.value);
    case TagKind::Pitch: return "Pit=" + std::to_string(p.value);
    case TagKind::Voice: return "Vce\"" + p.text + "\"";
    case TagKind::Other: return std::string(p.closed ? "Other\"" : "Open\"") + p.text + "\"";
  }
  return "?";
}

std::string Describe(const std::string& tagged) {
  std::string out;
  for (const TagItem& p : vocalon::ParseEmbeddedCommandText(tagged)) {
    if (!out.empty()) out += " | ";
    out += Describe(p);
  }
  return out;
}

struct ParseCase {
  const char* input;
  const char* items;
};

TEST(SpeechTagParser, TableOfTexts) {
  const ParseCase cases[] = {
      {"", ""},
      {"plain", "T\"plain\""},
      {"Hi \\mrk=3\\ you", "T\"Hi \" | Mrk=3 | T\" you\""},
      // Tag words match without regard to case.
      {"\\MRK=12\\\\Mrk=13\\\\mRk=14\\", "Mrk=12 | Mrk=13 | Mrk=14"},
      {"a\\\\b", "T\"a\\b\""},
      {"\\\\\\\\", "T\"\\\\\""},
      {"\\Pau=350\\x", "Pau=350 | T\"x\""},
      {"\\Pho=\"h@l@U\"\\", "Pho\"h@l@U\""},
      {"\\Emp=1\\big\\Emp=0\\", "Emp=1 | T\"big\" | Emp=0"},
      // Only 0 or 1 directly followed by a backslash is emphasis.
      {"\\Emp=2\\x", "Other\"Emp=2\" | T\"x\""},
      {"\\Emp=10\\x", "Other\"Emp=10\" | T\"x\""},
      {" \\spd=180\\ \\vol=65535\\ \\pit=90\\", "T\" \" | Spd=180 | T\" \" | Vol=65535 | T\" \" | Pit=90"},
      {"\\Vce=Speaker=\"Mary\"\\hi", "Vce\"Speaker=\"Mary\"\" | T\"hi\""},
      {"\\Eng;Vendor=1\\x", "Other\"Eng;Vendor=1\" | T\"x\""},
      // The character that ends a number is taken as the closing backslash.
      {"\\mrk=5 x", "Mrk=5 | T\"x\""},
      // A negative bookmark, as the insertion control writes for a
      // negative first mark.
      {"\\mrk=-3\\", "Mrk=-3"},
      // A text that ends inside a tag.
      {"ab\\xyz", "T\"ab\" | Open\"xyz\""},
      {"ab\\", "T\"ab\" | Open\"\""},
      {"\\mrk=", "Mrk=0"},
      // Characters, not bytes.
      {"日本\\mrk=2\\語", "T\"日本\" | Mrk=2 | T\"語\""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(c.input), c.items) << c.input;
}

TEST(SpeechTagParser, OffsetsCountCharacters) {
  const auto items = vocalon::ParseEmbeddedCommandText("é\\\\\\mrk=7\\ü");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].offset, 0u);
  EXPECT_EQ(items[0].length, 3u);  // é and the backslash pair
  EXPECT_EQ(items[1].offset, 3u);
  EXPECT_EQ(items[1].length, 7u);
  EXPECT_EQ(items[1].raw, "\\mrk=7\\");
  EXPECT_EQ(items[2].offset, 10u);
}

TEST(SpeechTagParser, HugeNumbersDoNotOverflow) {
  const auto items = vocalon::ParseEmbeddedCommandText("\\mrk=99999999999999999999999999\\");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_GT(items[0].value, 0);
}

TEST(SpeechTagParser, StripTagsAndBookmarkTag) {
  EXPECT_EQ(vocalon::StripTags("a \\mrk=1\\ b\\\\c\\Pau=3\\"), "a  b\\c");
  EXPECT_EQ(vocalon::BookmarkTag(6), " \\mrk=6\\ ");
  EXPECT_EQ(vocalon::BookmarkTag(-3), " \\mrk=-3\\ ");
}

struct SsmlCase {
  const char* input;
  const char* ssml;
};

TEST(SsmlTranslation, TableOfTexts) {
  vocalon::SsmlOptions o;
  o.emphasisBegin = "<emphasis>";
  o.emphasisEnd = "</emphasis>";
  o.wrapInSpeak = false;
  const SsmlCase cases[] = {
      {"The cat", "The cat"},
      {"The \\mrk=4\\ cat", "The <mark name=\"4\"/> cat"},
      {"\\MRK=4\\", "<mark name=\"4\"/>"},
      {"a\\mrk=0\\b", "ab"},
      {"a\\Pau=350\\b", "a<break time=\"350ms\"/>b"},
      {"a\\Pau=0\\b", "ab"},
      {"\\Pho=\"h@'loU\"\\", " [[h@&apos;loU]] "},
      {"\\Pho=\"\"\\x", "x"},
      // Emphasis is written only when its state changes.
      {"\\Emp=1\\a\\Emp=1\\b\\Emp=0\\c\\Emp=0\\", "<emphasis>ab</emphasis>c"},
      // A bad emphasis value ends emphasis.
      {"\\Emp=1\\a\\Emp=7\\b", "<emphasis>a</emphasis>b"},
      // Emphasis left open is closed so the document stays well formed.
      {"\\Emp=1\\a", "<emphasis>a</emphasis>"},
      {"x\\spd=200\\\\vol=3\\\\pit=50\\\\Vce=Speaker=\"M\"\\y", "xy"},
      {"x\\Eng;Foo\\y", "xy"},
      // An unrecognised tag without its closing backslash ends the text.
      {"kept\\lost text", "kept"},
      {"a\\\\b", "a\\b"},
  };
  for (const SsmlCase& c : cases) EXPECT_EQ(vocalon::TranslateToSsml(c.input, o).Ssml(), c.ssml) << c.input;
}

// Document text must never become markup or engine commands.
TEST(SsmlTranslation, TextCannotInjectMarkup) {
  vocalon::SsmlOptions o;
  o.wrapInSpeak = false;
  const SsmlCase cases[] = {
      {"AT&T", "AT&amp;T"},
      {"a<b>c", "a&lt;b&gt;c"},
      {"</speak><audio src=\"x\"/>", "&lt;/speak&gt;&lt;audio src=&quot;x&quot;/&gt;"},
      {"it's", "it&apos;s"},
      {"&lt;", "&amp;lt;"},
      {"<!--", "&lt;!--"},
      {"]]>", "]]&gt;"},
      // Phoneme input of the engine cannot be opened from text.
      {"[[h@l@U]]", "[ [h@l@U]]"},
      {"[[[", "[ [ ["},
      // Quotes and markup in a phoneme string stay inside it.
      {"\\Pho=\"a\"/><audio src='x'>\"\\", " [[a&quot;/&gt;&lt;audio src=&apos;x&apos;&gt;]] "},
      {"\\Pho=\"]]x[[\"\\", " [[x]] "},
      // Characters XML cannot hold become blanks.
      {"a\x01" "b\x1b" "c", "a b c"},
  };
  for (const SsmlCase& c : cases) EXPECT_EQ(vocalon::TranslateToSsml(c.input, o).Ssml(), c.ssml) << c.input;
}

TEST(SsmlTranslation, MarksAndPositionsMapBackToTheTaggedText) {
  const std::string tagged = "The \\mrk=4\\ cat & \\mrk=10\\ dog";
  const auto r = vocalon::TranslateToSsml(tagged);
  EXPECT_EQ(r.Ssml(), "<speak>The <mark name=\"4\"/> cat &amp; <mark name=\"10\"/> dog</speak>");
  ASSERT_EQ(r.Marks().size(), 2u);
  EXPECT_EQ(r.Marks()[0].number, 4);
  EXPECT_EQ(r.Marks()[0].sourceOffset, 4u);
  EXPECT_EQ(r.Marks()[1].number, 10);
  // Each word of the SSML maps to the same word of the tagged text.
  const std::u32string ssml = U"<speak>The <mark name=\"4\"/> cat &amp; <mark name=\"10\"/> dog</speak>";
  const std::u32string source = U"The \\mrk=4\\ cat & \\mrk=10\\ dog";
  for (const char32_t* word : {U"The", U"cat", U"dog", U"&amp;"}) {
    const std::size_t at = ssml.find(word);
    const std::u32string plain = std::u32string(word) == U"&amp;" ? U"&" : word;
    EXPECT_EQ(r.SourceOffset(at), source.find(plain));
  }
  // A character inside an entity maps to the character it stands for.
  EXPECT_EQ(r.SourceOffset(ssml.find(U"&amp;") + 2), source.find(U"&"));
}

// The reading road: marks between the words, then SSML with the marks in
// order and each one right before its word.
TEST(SsmlTranslation, MarkedReadingUnitKeepsItsMarksInOrder) {
  vocalon::CInsertMarksCtrl ctl;
  ctl.SetRepeatLimit(5);
  ctl.SetDoubleBackslashes(true);
  ctl.SetFinalBookmark(false);
  ctl.SetText("The cat sat on the mat.");
  const auto r = vocalon::TranslateToSsml(ctl.MarkedText());
  EXPECT_EQ(r.Ssml(),
            "<speak>The <mark name=\"4\"/> cat <mark name=\"8\"/> sat <mark name=\"12\"/> on "
            "<mark name=\"15\"/> the <mark name=\"19\"/> mat.</speak>");
  ASSERT_EQ(r.Marks().size(), 5u);
  for (std::size_t k = 1; k < r.Marks().size(); ++k)
    EXPECT_LT(r.Marks()[k - 1].number, r.Marks()[k].number);
}

TEST(SsmlTranslation, ReportsEmphasisSyntax) {
  EXPECT_TRUE(vocalon::TranslateToSsml("\\Emp=x\\").HadEmphasisSyntaxError());
  EXPECT_FALSE(vocalon::TranslateToSsml("\\Emp=1\\").HadEmphasisSyntaxError());
}

}  // namespace
