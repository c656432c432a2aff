// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/frame/navigatorpane.h"
#include "app/frame/tests/framefixture.h"
#include "platform/gdi/bitmap.h"

namespace mainframe::testing {
namespace {

// The picture at 120,720, 1800 x 1800; the rectangle at 300,900, 600 x 500
// (picture twips: 180..780 across, 180..680 down).
NavigatorGeometry Page() {
  // Only the rectangle is set here. The picture's place and size come from the struct's own
  // defaults, and the expected values in the tests hold only while those stay 120,720 and 1800 x
  // 1800.
  NavigatorGeometry g;
  g.rectLeft = 300;
  g.rectTop = 900;
  g.rectWidth = 600;
  g.rectHeight = 500;
  return g;
}

// Pointer positions count from the picture's corner while the rectangle's place counts from the
// pane's, so the rectangle at 300,900 is hit between 180 and 780 across and 180 and 680 down.
TEST(NavigatorDragTest, PressesAndMovesFollowThePointerInsideThePicture) {
  struct Case {
    const char* name;
    int button;
    double pressX, pressY, moveX, moveY;
    bool drags;
    int32_t left, top;  // the rectangle's after the move
  };
  // A move adds the pointer's travel to the rectangle's place, each axis by itself: from 300,300
  // to 400,200 gives 300 + 100 = 400 and 900 - 100 = 800. Travel of 18 or less on an axis is
  // ignored. The result is held inside the picture, so the furthest left is 120 + 1800 - 600 =
  // 1320 and the furthest top is 720 + 1800 - 500 = 2020.
  const Case cases[] = {
      {"outside the rectangle", 1, 100, 100, 400, 400, false, 300, 900},
      {"right button inside", 2, 300, 300, 500, 500, false, 300, 900},
      {"on the rectangle's edge", 1, 180, 680, 300, 680, true, 420, 900},
      {"18 twips on both axes stays", 1, 300, 300, 318, 282, true, 300, 900},
      {"19 across moves across only", 1, 300, 300, 319, 310, true, 319, 900},
      {"both axes", 1, 300, 300, 400, 200, true, 400, 800},
      {"past the right edge", 1, 300, 300, 3000, 300, true, 1320, 900},
      {"past the left edge", 1, 300, 300, -900, 300, true, 120, 900},
      {"past the bottom", 1, 300, 300, 300, 5000, true, 300, 2020},
      {"past the top", 1, 300, 300, 300, -5000, true, 300, 720},
  };
  for (const Case& c : cases) {
    NavigatorGeometry g = Page();
    NavigatorDrag drag;
    drag.active = true;  // a press clears the drag before it tests
    NavigatorPress(drag, g, c.button, c.pressX, c.pressY);
    EXPECT_EQ(drag.active, c.drags) << c.name;
    // The move is sent even when the press was refused, which proves that an inactive drag leaves
    // the rectangle where it was.
    NavigatorMove(drag, g, c.moveX, c.moveY);
    EXPECT_EQ(g.rectLeft, c.left) << c.name;
    EXPECT_EQ(g.rectTop, c.top) << c.name;
  }
}

TEST(NavigatorDragTest, TheReleaseScrollsToTheRectanglesPlaceOnTheZoomedPage) {
  NavigatorGeometry g = Page();
  // The offset inside the picture is scaled to the zoomed page: (300 - 120) / 1800 * 3600 = 360
  // across and (900 - 720) / 1800 * 7200 = 720 down.
  EXPECT_EQ(NavigatorScroll(g, 3600, 7200), std::make_pair(360, 720));
  g.rectLeft = g.picLeft;
  // The lowest place is 720 + 1800 - 500 = 2020, which is 1300 into the picture and scrolls to
  // 1300 / 1800 * 7200 = 5200.
  g.rectTop = g.picTop + g.picHeight - g.rectHeight;
  EXPECT_EQ(NavigatorScroll(g, 3600, 7200), std::make_pair(0, 5200)) << "at the page's bottom edge";
  // A picture without size gives no scale to divide by, so the scroll must fall back to 0,0.
  g.picWidth = g.picHeight = 0;
  EXPECT_EQ(NavigatorScroll(g, 3600, 7200), std::make_pair(0, 0)) << "no picture";
}

class NavigatorPaneTest : public FrameFixture {};

TEST_F(NavigatorPaneTest, DraggingTheRectangleScrollsTheActiveImageWindow) {
  frmMDI& f = MakeFrame();
  NavigatorPane& pane = f.Navigator();
  docs.activeDoc = 2;
  fakes.view.imageVisible = true;
  fakes.view.zoomedWidth = 3600;
  fakes.view.zoomedHeight = 3600;
  // An active highlighter makes the release cancel it, and that call has to be logged before any
  // scrolling.
  fakes.highlights.active = true;
  f.Ports().highlights = &fakes.highlights;
  pane.SetPicture(zt::gdi::Bitmap(120, 120), 1800, 1800);
  pane.Enable(true);
  pane.MoveViewRect(120, 720, 900, 900);
  EXPECT_TRUE(pane.HasPicture());

  pane.Press(1, 100, 100);
  pane.Drag(600, 700);
  pane.Release();
  // The drag covers 500 across and 600 down, so the rectangle goes from 120,720 to 620,1320. On
  // the 3600 x 3600 page that is a scroll of 1000,1200.
  EXPECT_EQ(pane.Geometry().rectLeft, 620);
  EXPECT_EQ(pane.Geometry().rectTop, 1320);
  ASSERT_FALSE(ran.empty());
  EXPECT_EQ(ran.front(), "Highlight.CancelHighlighter 2");
  EXPECT_EQ(ran.back(), "Imaging.SetImageScroll 2 1000 1200");

  // A release without a press scrolls nothing more.
  ran.clear();
  pane.Release();
  EXPECT_TRUE(ran.empty());
}

TEST_F(NavigatorPaneTest, ATextDocumentIgnoresTheMouseButTheArrowsAsk) {
  frmMDI& f = MakeFrame();
  NavigatorPane& pane = f.Navigator();
  docs.activeDoc = 1;
  fakes.view.imageVisible = false;
  pane.MoveViewRect(120, 720, 900, 900);
  // The press falls within the rectangle's bounds, so a missed hit cannot be the reason that
  // nothing moves.
  pane.Press(1, 100, 100);
  pane.Drag(900, 900);
  pane.Release();
  EXPECT_EQ(pane.Geometry().rectLeft, 120);
  EXPECT_TRUE(ran.empty());
  // Directions 0 to 3 stand for up, down, left and right, in that order.
  for (int d = 0; d < 4; ++d) pane.Arrow(d);
  EXPECT_EQ(ran, (std::vector<std::string>{"captureModule.ThumbScrollUp", "captureModule.ThumbScrollDown",
                                           "captureModule.ThumbScrollLeft",
                                           "captureModule.ThumbScrollRight"}));
}

}  // namespace
}  // namespace mainframe::testing
