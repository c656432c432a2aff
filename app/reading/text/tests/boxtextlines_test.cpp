// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/boxtextlines.h"

#include <gtest/gtest.h>

#include "app/reading/text/boundaries.h"
#include "app/reading/text/tests/fixture.h"
#include "outside/richtext/textdocument.h"

namespace Reading {
namespace {

using testing::Reader;
using testing::Units;

// Reads a real text box line by line through BoxTextLines and checks that the units follow its
// wrapping. The reading string comes from the box's own text, so that offsets and box positions
// agree. The selection is set beforehand to show that asking for lines leaves it alone.
TEST(BoxLines, ReadingByLineFollowsTheBoxWrapping) {
  ATX45Lib::TextDocument box;
  box.SetDocWidth(2880);  // two inches
  box.SetFontSize(12);
  const std::string text =
      "a long paragraph of words that wraps onto more than one line of two inches wide\r\nEnd";
  box.SetText(text);
  box.SetSelStart(5);
  box.SetSelLength(3);
  BoxTextLines lines(box);
  Reader r(box.Text());
  r.rt.Near.Lines = &lines;

  const auto units = Units(r.rt, kUnitLine);
  // Two wrapped lines at least, plus "End"; it stops the test before back() could meet an empty
  // list.
  ASSERT_GE(units.size(), 3u);
  EXPECT_EQ(units.back(), "End");
  std::string joined;
  // Units trims the blank at each wrap, so one space between the pieces restores the paragraph.
  for (std::size_t i = 0; i + 1 < units.size(); ++i) joined += (i ? " " : "") + units[i];
  EXPECT_EQ(joined, text.substr(0, text.find('\r')));
  for (std::size_t i = 0; i + 1 < units.size(); ++i) {
    EXPECT_EQ(units[i].find(' ') == 0, false);
    EXPECT_NE(units[i].back(), ' ');
  }
  EXPECT_EQ(LineHeight(r.rt, 0), 324);
  // The box's selection and protection are as they were.
  EXPECT_EQ(box.SelStart(), 5);
  EXPECT_EQ(box.SelLength(), 3);
  EXPECT_EQ(box.WriteProtect(), 0);
}

}  // namespace
}  // namespace Reading
