// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/docwindow/ruler.h"

namespace docwindow {
namespace {

// Pixel distances become twips through this: 16 pixels are 240 twips, and a press at 500 - 75 is 5
// pixels from the left margin.
constexpr int32_t kTpp = 15;  // twips per pixel

// A dragged margin goes to the pointer, without keeping the offset of the press: pressed at 425
// and moved to 3000, it lands on 3000. The two stay at least 1000 twips apart, so 9800 becomes
// 9000 for the left one and 900 becomes 1500 for the right one.
TEST(RulerTest, MarginDragsStayApartAndInsideTheWindow) {
  struct Case {
    const char* name;
    int32_t pressX, pressY;
    int32_t moveX;
    int32_t left, right;  // after the move
    RulerModel::Margin released;
  };
  // Margins at 500 and 10000; the window 12000 twips wide.
  const Case cases[] = {
      {"left line followed", 502, 100, 3000, 3000, 10000, RulerModel::Margin::kLeft},
      {"left within the pressing tolerance", 500 - 75, 100, 3000, 3000, 10000, RulerModel::Margin::kLeft},
      {"left past the right one", 502, 100, 9800, 9000, 10000, RulerModel::Margin::kLeft},
      {"left below 50", 502, 100, 10, 50, 10000, RulerModel::Margin::kLeft},
      {"left moved 20 twips or less", 502, 100, 522, 500, 10000, RulerModel::Margin::kLeft},
      {"right line followed", 10002, 100, 8000, 500, 8000, RulerModel::Margin::kRight},
      {"right past the window less 300", 10002, 100, 11800, 500, 11575, RulerModel::Margin::kRight},
      {"right onto the left one", 10002, 100, 900, 500, 1500, RulerModel::Margin::kRight},
      {"beside the line's height", 502, 600, 3000, 500, 10000, RulerModel::Margin::kNone},
      {"away from both", 5000, 100, 6000, 500, 10000, RulerModel::Margin::kNone},
  };
  for (const Case& c : cases) {
    RulerModel r;
    r.MouseDown(1, c.pressX, c.pressY, kTpp);
    r.MouseMove(c.moveX, 12000);
    EXPECT_EQ(r.LeftMargin(), c.left) << c.name;
    EXPECT_EQ(r.RightMargin(), c.right) << c.name;
    // The release names the margin that was gripped even if it never moved, as in the case ending
    // at 522. It also ends the drag, so a second release gives kNone.
    EXPECT_EQ(r.MouseUp(), c.released) << c.name;
    EXPECT_EQ(r.MouseUp(), RulerModel::Margin::kNone) << c.name << ": one release";
  }
  RulerModel right;
  right.MouseDown(2, 502, 100, kTpp);
  right.MouseMove(3000, 12000);
  EXPECT_EQ(right.LeftMargin(), 500) << "the right button drags nothing";
}

// DoubleClick takes no position of its own: it uses the last MouseDown and consumes it, so each
// one here needs a fresh press first.
TEST(RulerTest, DoubleClicksSetAndRemoveTabStops) {
  RulerModel r;
  EXPECT_FALSE(r.DoubleClick(false, kTpp)) << "no click before";
  r.MouseDown(1, 3000, 200, kTpp);
  auto added = r.DoubleClick(false, kTpp);
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->add);
  // 3000 - 75 = 2925.
  EXPECT_FLOAT_EQ(added->position, 2925) << "centred on the click";
  ASSERT_EQ(r.Tabs().size(), 1u);
  EXPECT_FALSE(r.DoubleClick(false, kTpp)) << "the click is used up";

  // Within 16 pixels of the mark: removed, the mark kept hidden.
  r.MouseDown(1, 2925 + 150 + 16 * kTpp - 1, 200, kTpp);
  // The press was at 2925 + 150 + 240 - 1 = 3314, the last twip still counted as on the mark.
  auto removed = r.DoubleClick(false, kTpp);
  ASSERT_TRUE(removed);
  EXPECT_FALSE(removed->add);
  ASSERT_EQ(r.Tabs().size(), 1u);
  // Tabs() also counts hidden marks, which is why the next addition makes two.
  EXPECT_FALSE(r.Tabs()[0].visible);

  // Farther away: a new one.
  r.MouseDown(1, 6000, 200, kTpp);
  ASSERT_TRUE(r.DoubleClick(false, kTpp)->add);
  EXPECT_EQ(r.Tabs().size(), 2u);

  r.MouseDown(1, 8000, 200, kTpp);
  EXPECT_FALSE(r.DoubleClick(true, kTpp)) << "the lower text pane has no ruler";
  EXPECT_EQ(r.Tabs().size(), 2u);
}

}  // namespace
}  // namespace docwindow
