// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framelayout.h"

#include <gtest/gtest.h>

namespace mainframe {
namespace {

// Checks the layout arithmetic of the main frame with plain numbers in twips, without opening a
// window. A test fills a FrameSizes and a BarState, passes them to the calculating functions and
// compares the result with a sum written out term by term, so a wrong total shows which part was
// missed. This helper gives the measurements the client-area tests start from; the ruler and
// thumbnail holder are set by the tests that need them. The screen tests pass rectangles as left,
// top, width and height.
FrameSizes Frame(int32_t w, int32_t h) {
  FrameSizes s;
  s.frameWidth = w;
  s.frameHeight = h;
  s.borderX = 60;
  s.borderY = 60;
  s.captionHeight = 345;
  return s;
}

TEST(FrameLayoutTest, ClientHeightFollowsTheShownBars) {
  BarState bars;  // button bar one large, menu and status bar on
  const FrameSizes s = Frame(12000, 9000);
  EXPECT_EQ(BarHeightSum(bars, s), 780);
  // 9000 less bars 780, caption 345, menu 345, status bar 375 and two borders of 60 leaves 7035.
  EXPECT_EQ(CalcClientHeight(bars, s), 9000 - 780 - 345 - 345 - 375 - 120);
  struct Case {
    const char* what;
    void (*change)(BarState&);
    int32_t gained;
  } cases[] = {
      {"menu hidden", [](BarState& b) { b.mainMenuVisible = false; }, 345},
      {"status bar off", [](BarState& b) { b.statusBarOn = false; }, 375},
      {"small buttons", [](BarState& b) { b.buttonBarOneButtonSize = 1; }, 450},
      {"large without captions", [](BarState& b) { b.buttonBarOneButtonSize = 2; }, 0},
      {"combo bar one", [](BarState& b) { b.comboBarOneVisible = true; }, -1215},
      {"bar two small", [](BarState& b) {
         b.buttonBarTwoVisible = true;
         b.buttonBarTwoButtonSize = 1;
       }, -330},
  };
  // Every case starts from a fresh copy of the default bars, so changes don't add up. Small
  // buttons gain 450 because the bar drops from 780 to 330.
  for (const Case& c : cases) {
    BarState changed = bars;
    c.change(changed);
    EXPECT_EQ(CalcClientHeight(changed, s) - CalcClientHeight(bars, s), c.gained) << c.what;
  }
  // Just one border counts here, the top one, where the client height loses two.
  EXPECT_EQ(CalcToolbarHeight(bars, s), 780 + 345 + 345 + 60);
  FrameSizes ruler = s;
  ruler.rulerHeight = 400;
  EXPECT_EQ(CalcToolbarHeight(bars, ruler), 780 + 345 + 345 + 60 + 400);
}

TEST(FrameLayoutTest, AShrunkFrameLeavesAHundredTwips) {
  BarState bars;
  bars.comboBarOneVisible = bars.comboBarTwoVisible = true;
  // The 780 and 1215 bars alone exceed 1500, so the plain subtraction would be negative; the
  // result stops at 100.
  EXPECT_EQ(CalcClientHeight(bars, Frame(6000, 1500)), 100);
}

TEST(FrameLayoutTest, ClientWidthLosesTheThumbnailHolder) {
  FrameSizes s = Frame(12000, 9000);
  EXPECT_EQ(CalcClientWidth(s), 12000 - 120);
  s.thumbHolderWidth = 2040;
  EXPECT_EQ(CalcClientWidth(s), 12000 - 120 - 2040);
}

TEST(FrameLayoutTest, HeldOnAndBroughtOnTheScreen) {
  const int32_t sw = 19200, sh = 14400;
  // Resize: half off the right edge is narrowed; above the top moves to 0.
  EXPECT_EQ(HoldOnScreen({15000, 1000, 8000, 6000}, sw, sh), (Rect{15000, 1000, 4200, 6000}));
  // A negative corner moves to 0 and the size stays, unlike the right and bottom edges, which cut
  // it: 14400 - 10000 leaves 4400 below.
  EXPECT_EQ(HoldOnScreen({-300, -200, 8000, 6000}, sw, sh), (Rect{0, 0, 8000, 6000}));
  EXPECT_EQ(HoldOnScreen({1000, 10000, 8000, 6000}, sw, sh), (Rect{1000, 10000, 8000, 4400}));
  // A placement saved on a screen that is gone comes back whole.
  EXPECT_EQ(BringOnScreen({30000, 20000, 8000, 6000}, sw, sh), (Rect{11200, 8400, 8000, 6000}));
  // Larger than the screen both ways, so the size is cut to the screen as well.
  EXPECT_EQ(BringOnScreen({-40000, 0, 30000, 20000}, sw, sh), (Rect{0, 0, sw, sh}));
  EXPECT_EQ(BringOnScreen({100, 200, 8000, 6000}, sw, sh), (Rect{100, 200, 8000, 6000}));
}

TEST(FrameLayoutTest, MetricsRoundHalvesToEven) {
  EXPECT_EQ(MetricTwips(15, 4), 60);
  EXPECT_EQ(MetricTwips(12.5, 3), 38);  // 37.5
  // Rounding halves up would give 63 here; 37.5 becomes 38 under either rule, so this case tells
  // them apart.
  EXPECT_EQ(MetricTwips(12.5, 5), 62);  // 62.5
}

}  // namespace
}  // namespace mainframe
