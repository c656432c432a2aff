// Zandrel Tessaly - GPL-3.0-or-later
// The ruler's scale, its markers from a windowless box, and the margins
// and tab stops the mouse sets.
#include "app/textedit/ruler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/richtext/textdocument.h"

namespace Ruler {
namespace {

TEST(RulerTest, TheScaleCoversTheScreenInQuarterUnits) {
  // 1024 pixels at 15 twips per pixel.
  const std::vector<Tick> inches = BuildTicks(15360, 0);
  ASSERT_EQ(inches.size(), 43u);
  EXPECT_EQ(inches[0].x, 360);
  EXPECT_EQ(inches[3].label, "1");
  EXPECT_EQ(inches[3].x, 1440);
  EXPECT_EQ(inches[1].phase, 2);
  EXPECT_TRUE(inches[1].label.empty());
  EXPECT_EQ(inches[39].label, "10");
  const std::vector<Tick> cm = BuildTicks(15360, 1);
  ASSERT_EQ(cm.size(), 108u);
  EXPECT_EQ(cm[107].label, "27");
  EXPECT_EQ(cm[3].x, 567);
  int labels = 0;
  for (const Tick& t : cm) labels += !t.label.empty();
  EXPECT_EQ(labels, 27);
}

TEST(RulerTest, MarginsTakeTheirDefaultsAndTheLowerPaneAlways) {
  ATX45Lib::TextDocument box;
  box.SetText("One paragraph\r\nAnother");
  struct Case {
    int32_t asked;
    bool lower;
    int32_t left, right;
  } cases[] = {{0, false, 50, 360}, {-5, false, 50, 360}, {720, false, 720, 720}, {720, true, 50, 360}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetLeftMargin(box, c.asked, c.lower), c.left) << c.asked;
    EXPECT_EQ(SetRightMargin(box, c.asked, c.lower), c.right) << c.asked;
    EXPECT_EQ(box.LeftIndent(), c.left);
    EXPECT_EQ(box.RightIndent(), c.right);
  }
  // The markers of the paragraph: a negative indent shows at 0.
  box.SetLeftIndent(-200);
  box.SetRightIndent(360);
  const Markers m = ReadMarkers(box, 9000);
  EXPECT_EQ(m.left, 0);
  EXPECT_EQ(m.right, 8640);
  EXPECT_EQ(HitMargin(m, 40), 1);
  EXPECT_EQ(HitMargin(m, 8600), 2);
  EXPECT_EQ(HitMargin(m, 4000), 0);
}

TEST(RulerTest, ADoubleClickAddsATabStopOrRemovesTheOneUnderIt) {
  ATX45Lib::TextDocument box;
  box.SetText("a\tb\tc");
  EXPECT_TRUE(ToggleTabStop(box, 1440, 15));
  EXPECT_TRUE(ToggleTabStop(box, 2880, 15));
  EXPECT_TRUE(ToggleTabStop(box, 720, 15));
  Markers m = ReadMarkers(box, 9000);
  EXPECT_EQ(m.tabs, (std::vector<int32_t>{720, 1440, 2880}));
  EXPECT_FALSE(ToggleTabStop(box, 1450, 15));  // near the stop at 1440
  m = ReadMarkers(box, 9000);
  EXPECT_EQ(m.tabs, (std::vector<int32_t>{720, 2880}));
  EXPECT_FALSE(ToggleTabStop(box, 700, 15));
  EXPECT_FALSE(ToggleTabStop(box, 2900, 15));
  EXPECT_TRUE(ReadMarkers(box, 9000).tabs.empty());
  // Within 16 pixels of the mark's edge the stop goes; farther, one more
  // is added.
  EXPECT_TRUE(ToggleTabStop(box, 1440, 15));
  EXPECT_TRUE(ToggleTabStop(box, 1440 + 75 + 16 * 15, 15));
  EXPECT_FALSE(ToggleTabStop(box, 1440 + 2 * (75 + 16 * 15) - 1, 15));  // the second one
  EXPECT_EQ(ReadMarkers(box, 9000).tabs, (std::vector<int32_t>{1440}));
}

// A dragged margin never passes the other: they stay 1000 twips apart, the
// left one 50 twips from the edge, the right one inside the window; a
// move of 20 twips or less leaves the line where it is.
TEST(RulerTest, ADraggedMarginStopsShortOfTheOtherAndOfTheEdges) {
  const Markers m{500, 8000, {}};
  struct Case {
    int which;
    int32_t from, x;
    int32_t line, lastX;
  } cases[] = {
      {1, 500, 3000, 3000, 3000},  // follows the mouse
      {1, 500, 515, 500, 500},     // within the dead band
      {1, 500, 7500, 7000, 500},   // stops 1000 before the right line
      {1, 500, 30, 50, 500},       // never past 50
      {2, 8000, 6000, 6000, 6000},
      {2, 8000, 900, 1500, 8000},  // 1000 after the left line
      {2, 8000, 9800, 9575, 8000}, // beyond the width less 300
      {2, 8000, 9700, 9700, 9700},
  };
  for (const Case& c : cases) {
    int32_t lastX = c.from;
    EXPECT_EQ(DragMargin(m, c.which, c.x, lastX, 10000), c.line) << c.which << " " << c.x;
    EXPECT_EQ(lastX, c.lastX) << c.which << " " << c.x;
  }
}

}  // namespace
}  // namespace Ruler
