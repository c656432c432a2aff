// Zandrel Tessaly - GPL-3.0-or-later
// The text a new anchor covers, and the blank before it, over a
// windowless box.
#include "app/textedit/anchortext.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

constexpr int32_t kBookmarkTag = 0x40000000;

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

TEST(AnchorTextTest, TheSelectionTheWordAtTheCaretOrTheWrittenText) {
  struct Case {
    const char* name;
    const char* text;
    int32_t start, length;
    const char* after;  // the box's text afterwards
    const char* selected;
    bool inserted;
  } cases[] = {
      {"a selection stays", "Rivers run", 1, 3, "Rivers run", "ive", false},
      {"the caret inside a word takes it", "It is hard work", 8, 0, "It is hard work", "hard", false},
      {"the caret at a word's end takes it", "It is hard work", 10, 0, "It is hard work", "hard", false},
      {"no word at the caret writes the text", "Rocks.  Stones", 7, 0, "Rocks. (x) Stones", "(x)", true},
      {"an empty box gets a blank first", "", 0, 0, " (x)", "(x)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ATX45Lib::TextDocument box;
    box.SetText(c.text);
    Select(box, c.start, c.length);
    bool inserted = false;
    int written = 0;
    EXPECT_TRUE(SelectTextForAnnotation(box, "(x)", inserted, [&] { ++written; }));
    EXPECT_EQ(box.Text(), c.after);
    EXPECT_EQ(box.SelText(), c.selected);
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(written, c.inserted ? 1 : 0);
  }
}

TEST(AnchorTextTest, AnAnchorIsNeverCoveredAgain) {
  ATX45Lib::TextDocument box;
  box.SetText("one mark two");
  Select(box, 4, 4);
  box.SetHTag(kBookmarkTag + 1);
  // A selection over the anchor is refused, and left as it was.
  Select(box, 2, 5);
  bool inserted = true;
  EXPECT_FALSE(SelectTextForAnnotation(box, "(x)", inserted, {}));
  EXPECT_FALSE(inserted);
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(box.SelLength(), 5);
  // The caret inside the anchor takes the word after it.
  Select(box, 6, 0);
  EXPECT_TRUE(SelectTextForAnnotation(box, "(x)", inserted, {}));
  EXPECT_EQ(box.SelText(), "two");
  EXPECT_EQ(box.Text(), "one mark two");
}

TEST(AnchorTextTest, ABlankStandsBeforeTheAnchor) {
  struct Case {
    const char* text;
    int32_t start, length;
    const char* after;
    int32_t newStart;
  } cases[] = {
      {"Rivers", 0, 6, " Rivers", 1},          // the very start
      {"big river", 4, 5, "big river", 4},     // a blank before it
      {"big  river", 4, 5, "big  river", 4},   // a blank at it
      {"a,river", 2, 5, "a ,river", 3},        // the blank goes before the character before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ATX45Lib::TextDocument box;
    box.SetText(c.text);
    box.SetWriteProtect(1);
    Select(box, c.start, c.length);
    AddSpaceBeforeHTag(box);
    EXPECT_EQ(box.Text(), c.after);
    EXPECT_EQ(box.SelStart(), c.newStart);
    EXPECT_EQ(box.SelLength(), c.length);
    EXPECT_EQ(box.WriteProtect(), 1);
  }
}

}  // namespace
}  // namespace Highlight
