// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/insertmarksctrl.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/speech/speechtags.h"

namespace {

using vocalon::CInsertMarksCtrl;

struct MarkCase {
  const char* text;
  int32_t firstMark;
  bool finalBookmark;
  int32_t repeatLimit;
  const char* marked;
};

// Between words, a tag's number is the first mark plus one more than the offset of the blank that
// ended the previous word. In "  Two  spaces  " that blank is at 5, giving 6, although the next
// word starts at 7. Offsets count the text as set, before shortening: with a repeat limit of 1,
// "aaa bbb" becomes a and b, but the tag stays 4. A limit of 0 shortens nothing, and runs of
// digits are kept at any limit shown.
TEST(MarkedText, TableOfTexts) {
  const MarkCase cases[] = {
      {"Hello world", 0, false, 0, "Hello \\mrk=6\\ world"},
      {"Hello world", 0, true, 0, "Hello \\mrk=6\\ world \\mrk=12\\ "},
      {"The cat sat.", 9, false, 0, "The \\mrk=13\\ cat \\mrk=17\\ sat."},
      {"  Two  spaces  ", 0, true, 0, "Two \\mrk=6\\ spaces \\mrk=14\\ "},
      {"Wow!!!!!!!! 1000000 zzzzzz", 0, false, 5, "Wow!!!!! \\mrk=12\\ 1000000 \\mrk=20\\ zzzzz"},
      {"aaa bbb", 0, false, 1, "a \\mrk=4\\ b"},
      {"2000", 0, false, 1, "2000"},
      {"", 0, true, 0, ""},
      {"", 0, false, 0, ""},
      {" \t\r\n", 0, false, 0, ""},
      {" \t\r\n", 0, true, 0, ""},
      {"word", 0, false, 0, "word"},
      {"word", 3, true, 0, "word \\mrk=8\\ "},
      {"a b", -5, false, 0, "a \\mrk=-3\\ b"},
      {"exam-\r\nple", 0, false, 0, "example"},
      // The hyphen stays after a capital or a digit; blanks after the
      // line break go with it.
      {"A-\n  B", 0, false, 0, "A-B"},
      {"x -y", 0, false, 0, "x \\mrk=2\\ -y"},
      {"snake_case", 0, false, 0, "snake case"},
      {"`quoted'", 0, false, 0, "'quoted'"},
      {"a~b", 0, false, 0, "a~b"},
      {"\u201Cquoted\u201D \u00B5m x\u00B9", 0, false, 0, "quoted \\mrk=9\\ m \\mrk=12\\ x"},
      {"a\u00A0b", 0, false, 0, "a b"},
      {"a\u00A0 b", 0, false, 0, "a \\mrk=3\\ b"},
      {"a\u00B7b \u00B7c", 0, false, 0, "ab \\mrk=4\\ \u00B7c"},
      // Characters, not bytes: the second word of "é ü" starts at 2.
      {"é ü", 0, false, 0, "é \\mrk=2\\ ü"},
      // Chinese and Japanese are kept and marked before each character.
      {"日本語", 0, false, 0, "日 \\mrk=1\\ 本 \\mrk=2\\ 語"},
      {"日本語", 10, true, 0, "日 \\mrk=11\\ 本 \\mrk=12\\ 語 \\mrk=14\\ "},
      {"これは ペン", 0, false, 0, "こ \\mrk=1\\ れ \\mrk=2\\ は \\mrk=4\\ ペ \\mrk=5\\ ン"},
      {"abc日本", 0, false, 0, "abc \\mrk=3\\ 日 \\mrk=4\\ 本"},
      {"日x", 0, false, 0, "日 \\mrk=1\\ x"},
      // Korean is written with blanks between words.
      {"안녕 세계", 0, false, 0, "안녕 \\mrk=3\\ 세계"},
  };
  for (const MarkCase& c : cases) {
    // A new control for each row keeps one row's settings from reaching the next.
    CInsertMarksCtrl ctl;
    ctl.SetText(c.text);
    ctl.SetFirstMark(c.firstMark);
    ctl.SetFinalBookmark(c.finalBookmark);
    ctl.SetRepeatLimit(c.repeatLimit);
    EXPECT_EQ(ctl.MarkedText(), c.marked) << c.text;
  }
}

TEST(MarkedText, KeepNewLinesPutsOneLineFeedBeforeTheTag) {
  CInsertMarksCtrl ctl;
  ctl.SetFinalBookmark(false);
  ctl.SetKeepNewLines(true);
  ctl.SetText("line one\r\nline two");
  // The carriage return is at offset 8, so the tag is 9. It and the line feed count as two
  // characters, which puts the last blank at 14 and its tag at 15.
  EXPECT_EQ(ctl.MarkedText(), "line \\mrk=5\\ one\n \\mrk=9\\ line \\mrk=15\\ two");
  ctl.SetText("\n\nfirst\n\n\nsecond");
  // Leading line breaks vanish and a run of three becomes one line feed, but the number still
  // counts from the start of the text: "first" ends at 7, giving 8.
  EXPECT_EQ(ctl.MarkedText(), "first\n \\mrk=8\\ second");
  ctl.SetKeepNewLines(false);
  EXPECT_EQ(ctl.MarkedText(), "first \\mrk=8\\ second");
}

TEST(MarkedText, BackslashesAndTildes) {
  CInsertMarksCtrl ctl;
  ctl.SetFinalBookmark(false);
  ctl.SetText("C:\\mrk=1\\ ~x");
  // With both options off, text that looks like a tag passes through unaltered. It is nine
  // characters long, so the real tag is 10.
  EXPECT_EQ(ctl.MarkedText(), "C:\\mrk=1\\ \\mrk=10\\ ~x");
  ctl.SetDoubleBackslashes(true);
  ctl.SetRemoveTildes(true);
  ctl.SetRepeatLimit(1);
  // Doubled backslashes are one literal each and never shortened.
  EXPECT_EQ(ctl.MarkedText(), "C:\\\\mrk=1\\\\ \\mrk=10\\ x");
  // StripTags removes the real tag and halves the doubled backslashes. The blanks on both sides of
  // the tag remain, hence two in a row.
  EXPECT_EQ(vocalon::StripTags(ctl.MarkedText()), "C:\\mrk=1\\  x");
}

TEST(MarkedText, TagNumbersAreWordOffsets) {
  // With one blank between words, each tag number is the offset of the
  // word after it, in characters.
  const std::string text = "Ça va très bien, merci à vous";
  CInsertMarksCtrl ctl;
  // A final tag would be numbered one past the length of the text, and the loop below would index
  // beyond the string.
  ctl.SetFinalBookmark(false);
  ctl.SetText(text);
  // UTF-32 gives one element per character here, so a tag number can be used directly as an index;
  // in the UTF-8 string the accented letters would shift it.
  const std::u32string chars = U"Ça va très bien, merci à vous";
  for (const auto& p : vocalon::ParseEmbeddedCommandText(ctl.MarkedText())) {
    if (p.kind != vocalon::TagKind::Bookmark) continue;
    ASSERT_GT(p.value, 0);
    EXPECT_EQ(chars[static_cast<std::size_t>(p.value) - 1], U' ');
    EXPECT_NE(chars[static_cast<std::size_t>(p.value)], U' ');
  }
}

TEST(MarkedText, ReadingLeavesMembersUnchanged) {
  CInsertMarksCtrl ctl;
  ctl.SetText("a b");
  ctl.SetSelStart(3);
  ctl.SetFirstMark(7);
  (void)ctl.MarkedText();
  EXPECT_EQ(ctl.Text(), "a b");
  EXPECT_EQ(ctl.SelStart(), 3);
  EXPECT_EQ(ctl.FirstMark(), 7);
}

TEST(MarkedText, DamagedUtf8IsKept) {
  CInsertMarksCtrl ctl;
  ctl.SetFinalBookmark(false);
  // The literal is split so that the b is not taken as another digit of the hex escape.
  ctl.SetText(std::string("a\xff" "b c"));
  // The damaged byte becomes one U+FFFD and counts as one character, so the blank is at 3 and the
  // tag is 4.
  EXPECT_EQ(ctl.MarkedText(), "a\uFFFDb \\mrk=4\\ c");
}

TEST(InsertSpaces, DoublesAndHalvesWithSelection) {
  CInsertMarksCtrl ctl;
  ctl.SetText("{\\rtf1 one two\\par three}");
  // The selection counts visible text, "one two three", so 4 to 7 covers "two". Doubling the blank
  // before it moves both ends by one. The blanks after \rtf1 and \par end control words and are
  // not doubled.
  ctl.SetSelStart(4);
  ctl.SetSelEnd(7);
  EXPECT_EQ(ctl.InsertSpaces(), "{\\rtf1 one  two\\par three}");
  EXPECT_EQ(ctl.SelStart(), 5);
  EXPECT_EQ(ctl.SelEnd(), 8);
  ctl.SetText("{\\rtf1 one  two\\par three}");
  ctl.SetSelStart(5);
  ctl.SetSelEnd(8);
  EXPECT_EQ(ctl.RemoveSpaces(), "{\\rtf1 one two\\par three}");
  EXPECT_EQ(ctl.SelStart(), 4);
  EXPECT_EQ(ctl.SelEnd(), 7);
}

TEST(InsertSpaces, MalformedRtfReturnsWhatWasWritten) {
  CInsertMarksCtrl ctl;
  ctl.SetText("{\\rtf1 a b\\li5x c}");
  ctl.SetSelStart(0);
  // The output stops before \li5x. The blank doubled ahead of it is kept and nothing after it is
  // written.
  EXPECT_EQ(ctl.InsertSpaces(), "{\\rtf1 a  b");
  ctl.SetText("a b}} c d");
  // The first unmatched brace is still written; the second ends the output.
  EXPECT_EQ(ctl.InsertSpaces(), "a  b}");
}

}  // namespace
