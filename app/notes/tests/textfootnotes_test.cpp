// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/textfootnotes.h"

#include <gtest/gtest.h>

#include <set>

#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

// Runs the footnote numbering on a real text box. The Text helper makes anchors by selecting a
// word, adding a raised number and tagging the run, and Fix passes its own tag search and bubble
// set to the function under test. The tests then compare the whole text, so a stray blank or digit
// shows up too.
constexpr int32_t kBase = 0x20000000;

// A text with footnote anchors made as the footnote command makes them.
struct Text {
  ATX45Lib::TextDocument box;
  std::set<int32_t> bubbles;
  explicit Text(const std::string& text) { box.SetText(text); }
  void Anchor(const std::string& word, int32_t id, bool number = true) {
    // The word must be in the text, and its first occurrence is taken.
    const auto at = static_cast<int32_t>(box.Text().find(word));
    box.SetSelStart(at);
    box.SetSelLength(static_cast<int32_t>(word.size()));
    if (number) AddAnnSuperScript(box, std::to_string(id));
    // AddAnnSuperScript leaves word and number selected, so the tag covers both. Without a number
    // only the word is tagged.
    box.SetHTag(kBase + id);
    box.SetSelect(false);
  }
  // The anchor search: runs of one footnote tag.
  int32_t Next(int32_t from, int32_t& tag, int32_t& length) {
    const int32_t n = box.TextLength();
    for (int32_t p = from; p < n; ++p) {
      box.SetSelStart(p);
      box.SetSelLength(1);
      const int32_t t = box.HTag();
      // Only tags for ids 1 to 1023 count as footnotes.
      if (t <= kBase || t >= kBase + 0x400) continue;
      int32_t e = p + 1;
      for (; e < n; ++e) {
        box.SetSelStart(e);
        box.SetSelLength(1);
        if (box.HTag() != t) break;
      }
      tag = t;
      length = e - p;
      return p;
    }
    return 1000000000;
  }
  void Fix() {
    FixFootnoteNumbersText(
        box, [this](int32_t f, int32_t& t, int32_t& l) { return Next(f, t, l); },
        [this](int32_t id) { return bubbles.count(id) == 0; });
  }
};

TEST(TextFootnoteTest, NumbersFollowTheTextOrder) {
  Text t("The sun warms the sea and clouds form");
  t.Anchor("clouds", 1);
  t.Anchor("sun", 2);  // made second, but first in the text
  // Anchors start with their ids as numbers, so sun has 2 and clouds 1 until this call swaps them.
  t.Fix();
  EXPECT_EQ(t.box.Text(), "The sun 1 warms the sea and clouds 2 form");
  t.Fix();  // right numbers are not rewritten
  EXPECT_EQ(t.box.Text(), "The sun 1 warms the sea and clouds 2 form");
}

TEST(TextFootnoteTest, AnAnchorWithoutANumberStillUsesItsNumberAndBubblesDoNot) {
  Text t("one two three four");
  t.Anchor("one", 5, false);
  t.Anchor("two", 6);
  t.Anchor("three", 9);
  t.bubbles.insert(6);
  // "one" uses up 1 without showing it, the bubble keeps its 6, and the 9 after "three" becomes 2.
  t.Fix();
  EXPECT_EQ(t.box.Text(), "one two 6 three 2 four");
}

TEST(TextFootnoteTest, TheNumberIsReadFromTheRunsEnd) {
  Text t("word here");
  t.Anchor("word", 12);
  int32_t s = 0, l = 7;  // "word 12"
  EXPECT_EQ(FnNumberFromSuperscript(t.box, s, l), 12);
  EXPECT_EQ(s, 5);
  EXPECT_EQ(l, 2);
  int32_t s2 = 0, l2 = 4;  // "word": not superscript
  EXPECT_EQ(FnNumberFromSuperscript(t.box, s2, l2), -1);
}

}  // namespace
}  // namespace Highlight
