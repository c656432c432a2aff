// Zandrel Tessaly - GPL-3.0-or-later
// Text colours that spare highlighter colours and anchors, over a
// windowless box.
#include "app/textedit/textcolours.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/richtext/textdocument.h"

namespace TextBoxModule {
namespace {

// Paints known colours into a document and reads them back through the colour functions of
// textcolours.h. Rgb turns a palette number into a colour value, and kColours hands the same
// mapping to the functions under test, so painted and expected colours come from one source. Paint
// and ColourAt both work through the box's selection and leave it where they worked. A test that
// checks the caller's selection therefore sets it after the last Paint.
uint32_t Rgb(int16_t n) { return static_cast<uint32_t>(ATX45Lib::ColourOfNumber(n)); }
const ColourOf kColours = Rgb;

int32_t ColourAt(ATX45Lib::TextDocument& box, int32_t position) {
  box.SetSelect(false);
  box.SetSelStart(position);
  // One character lies in a single run, so the colour read cannot be a mixture of neighbours.
  box.SetSelLength(1);
  return box.FontColor();
}

void Paint(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int16_t number) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
  box.SetFontColor(static_cast<int32_t>(Rgb(number)));
}

TEST(TextColoursTest, TheColourSetsAndTheHalves) {
  EXPECT_FALSE(IsHighlightColor(0, kColours));
  EXPECT_FALSE(IsHighlightColor(0xFFFFFF, kColours));
  EXPECT_FALSE(IsHighlightColor(static_cast<int32_t>(Rgb(9)), kColours));
  EXPECT_TRUE(IsHighlightColor(static_cast<int32_t>(Rgb(19)), kColours));
  EXPECT_TRUE(IsHighlightOrBlueColor(static_cast<int32_t>(Rgb(9)), kColours));
  // 0 to 8 and 15 are valid numbers for text; 9 to 14 and 16 to 24 are not.
  for (int16_t n = 0; n <= 24; ++n) EXPECT_EQ(ValidTextColorNumber(n), n < 9 || n == 15) << n;
  struct Case {
    int32_t length, half;
  } cases[] = {{7, 4}, {5, 2}, {9, 4}, {11, 6}, {8, 4}, {2, 1}};
  // An odd length has a half ending in .5, which goes to the even neighbour: 7 gives 3.5 and so 4,
  // 5 gives 2.5 and so 2, 11 gives 5.5 and so 6.
  for (const Case& c : cases) EXPECT_EQ(HalfOf(c.length), c.half) << c.length;
}

TEST(TextColoursTest, ANewTextColourSparesHighlightsAndAnchors) {
  ATX45Lib::TextDocument box;
  box.SetText("plain marked anchor red words");
  Paint(box, 6, 6, 14);   // "marked" in the yellow highlighter (text-colour mode)
  Paint(box, 13, 6, 9);   // "anchor" blue, a note's anchor
  Paint(box, 20, 3, 12);  // "red"
  box.SetSelStart(2);
  const int32_t green = static_cast<int32_t>(Rgb(2));
  // One call over the whole text has to judge each run by itself: 6 to 11 and 13 to 18 keep their
  // colours, while the rest, red at 20 to 22 included, turns green.
  SetTextColorKeepHighlights(box, 0, box.TextLength(), green, kColours);
  EXPECT_EQ(ColourAt(box, 0), green);
  EXPECT_EQ(ColourAt(box, 7), static_cast<int32_t>(Rgb(14)));
  EXPECT_EQ(ColourAt(box, 15), static_cast<int32_t>(Rgb(9)));
  EXPECT_EQ(ColourAt(box, 21), green);  // red is no highlighter
  EXPECT_EQ(ColourAt(box, 26), green);
  // The highlighter in text-colour mode spares blue and red only.
  Paint(box, 20, 3, 12);
  const int32_t grey = static_cast<int32_t>(Rgb(8));
  // Position 7 still has colour 14, because the call before spared it. This function does not, so
  // it turns grey.
  SetTextColorExceptBlueRed(box, 0, box.TextLength(), grey, kColours);
  EXPECT_EQ(ColourAt(box, 7), grey);
  EXPECT_EQ(ColourAt(box, 15), static_cast<int32_t>(Rgb(9)));
  EXPECT_EQ(ColourAt(box, 21), static_cast<int32_t>(Rgb(12)));
  // The used-tests find a colour anywhere in a range.
  EXPECT_TRUE(TextColorIsUsed(box, 0, box.TextLength(), static_cast<int32_t>(Rgb(9))));
  // The range ends at position 11 and the blue anchor starts at 13.
  EXPECT_FALSE(TextColorIsUsed(box, 0, 12, static_cast<int32_t>(Rgb(9))));
  // An empty range uses no colour, even though the character at 0 is grey by now.
  EXPECT_FALSE(TextColorIsUsed(box, 0, 0, grey));
  // The caller's selection is as it was.
  box.SetSelect(false);
  // This selection lies inside the recoloured range, so the function has to move it and put it
  // back.
  box.SetSelStart(3);
  box.SetSelLength(4);
  SetTextColorKeepHighlights(box, 0, box.TextLength(), green, kColours);
  EXPECT_EQ(box.SelStart(), 3);
  EXPECT_EQ(box.SelLength(), 4);
}

TEST(TextColoursTest, RunScansFindWhereAColourEnds) {
  ATX45Lib::TextDocument box;
  // Text colour changes at 4 and 8, the background painted below at 6 and 10. No two ends
  // coincide, so a result shows which of the two stopped a scan.
  box.SetText("aaaaBBBBcccc");
  Paint(box, 0, 4, 0);
  Paint(box, 4, 4, 12);
  Paint(box, 8, 4, 9);
  box.SetSelect(false);
  box.SetSelStart(0);
  box.SetSelLength(1);
  // The unpainted background is read from the box, since the scans compare with the value the box
  // itself reports.
  const int32_t plain = box.FontBackColor();
  box.SetSelStart(6);
  box.SetSelLength(4);
  box.SetFontBackColor(static_cast<int32_t>(Rgb(14)));
  box.SetSelect(false);
  box.SetSelStart(1);
  const int32_t black = static_cast<int32_t>(Rgb(0)), red = static_cast<int32_t>(Rgb(12)),
                blue = static_cast<int32_t>(Rgb(9));
  // forward is the position just past the run, backward the one where it starts. From 2 in black
  // they are 4 and 0. From 4 in red the backward scan stays at 4, as the character before is
  // black. From 12, the end of the text, the forward scan stays at 12.
  struct Case {
    int32_t start, rgb, forward, backward;
  } cases[] = {{0, black, 4, 0}, {4, red, 8, 4}, {8, blue, 12, 8}, {12, blue, 12, 8}, {2, black, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TextFontColorChangePos(box, c.start, c.rgb), c.forward) << c.start;
    EXPECT_EQ(TextFontColorChangePosBack(box, c.start, c.rgb), c.backward) << c.start;
  }
  EXPECT_EQ(TextFontBackColorChangePos(box, 0, plain), 6);
  EXPECT_EQ(TextFontBackColorChangePosBack(box, 12, plain), 10);
  // The nearer of the text and background ends.
  EXPECT_EQ(TextColorChangePos(box, 0, black, plain), 4);
  // Red lasts until 8 but the plain background only until 6, so 6 is the nearer end.
  EXPECT_EQ(TextColorChangePos(box, 4, red, plain), 6);
  EXPECT_EQ(TextColorChangePosBack(box, 12, blue, plain), 10);
  // Going back from 8, red reaches to 4 and the yellow background to 6, so the scan stops at 6.
  EXPECT_EQ(TextColorChangePosBack(box, 8, red, static_cast<int32_t>(Rgb(14))), 6);
  EXPECT_EQ(box.SelStart(), 1);  // the selection came back
}

TEST(TextColoursTest, MarkersInTheSelection) {
  ATX45Lib::TextDocument box;
  box.SetText("one two three");
  box.SetSelStart(4);
  box.SetSelLength(3);
  box.SetHTag(7);  // "two" carries a note's tag
  // Each case also checks that asking the question left the selection alone.
  auto tagWithin = [&](int32_t start, int32_t length) {
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    const bool found = HTagWithinSelection(box);
    EXPECT_EQ(box.SelStart(), start);
    EXPECT_EQ(box.SelLength(), length);
    return found;
  };
  // The tag lies on 4 to 6. A bare caret inside it counts, and so does a selection that only
  // touches its first character; 9 to 12 and 0 to 1 miss it.
  EXPECT_TRUE(tagWithin(5, 0));
  EXPECT_TRUE(tagWithin(0, 5));
  EXPECT_FALSE(tagWithin(9, 4));
  EXPECT_FALSE(tagWithin(0, 2));

  // A raised marker at the end of the selection goes, with its blank.
  ATX45Lib::TextDocument marked;
  marked.SetText("a word 12 after");
  marked.SetSelStart(7);
  marked.SetSelLength(2);
  marked.SetFontSubSup(6);
  marked.SetSelect(false);
  marked.SetSelStart(2);
  marked.SetSelLength(7);  // "word 12"
  // The marker at 7 and 8 goes together with the blank at 6, and the selection shrinks from 7
  // characters to 4 so that it still covers "word".
  RemoveSuperScript(marked);
  EXPECT_EQ(marked.Text(), "a word after");
  EXPECT_EQ(marked.SelStart(), 2);
  EXPECT_EQ(marked.SelLength(), 4);
  // Without a raised marker nothing changes.
  RemoveSuperScript(marked);
  EXPECT_EQ(marked.Text(), "a word after");
}

}  // namespace
}  // namespace TextBoxModule
