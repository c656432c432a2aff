// Zandrel Tessaly - GPL-3.0-or-later
// The image word selection on a recognised page: the hit test, the two
// closest-word searches, the mouse, select all and the setter.
#include <gtest/gtest.h>

#include "app/pageview/selection.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/viewstate.h"

namespace pageview::testing {
namespace {

// Three lines of four words: word n (from 1) of line (n-1)/4 spans
// x 100+120k..200+120k, y 100+60L..140+60L.
int32_t CentreX(int32_t n) { return 150 + 120 * ((n - 1) % 4); }
int32_t CentreY(int32_t n) { return 120 + 60 * ((n - 1) / 4); }

class SelectionTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    win = &host.Add(1);
    win->ocr = MakePage({MakeRegion(100, 100, 3, 4)});
  }
  int32_t Hit(int32_t x, int32_t y, bool* approximate = nullptr) {
    int32_t f = 0, s = 0, b = 0;
    bool a = false;
    const int32_t pos = Selection::GetWordXY(site, *win, x, y, f, s, b, a);
    if (approximate) *approximate = a;
    return pos;
  }
  void Mouse(int16_t kind, int32_t x, int32_t y, int16_t shift = 0) {
    Selection::MouseSelection(site, *win, kind, shift, x, y, 0);
  }
  void Press(int32_t word, int16_t shift = 0) {
    Mouse(Selection::kMousePress, CentreX(word), CentreY(word), shift);
  }
  void MoveTo(int32_t word) { Mouse(Selection::kMouseMove, CentreX(word), CentreY(word)); }
  std::pair<int32_t, int32_t> Sel() {
    return {win->view.gSelectStartWord, win->view.gSelectLength};
  }
  FakeWindow* win = nullptr;
};

TEST_F(SelectionTest, HitTestGivesPlacesBetweenAndOnWords) {
  struct Case {
    const char* what;
    int32_t x, y;
    int32_t position;
    bool approximate;
  };
  const Case cases[] = {
      {"on word 1", 150, 120, 2, false},
      {"on word 7", 390, 180, 14, false},
      {"gap left of word 2", 210, 120, 3, false},
      {"right of the last word of line 1", 565, 120, 9, false},
      {"5 px left of the region", 95, 120, 1, false},
      {"15 px left: closest line", 85, 120, 1, true},
      {"above the page", 300, 10, 1, true},
      {"below the last line", 300, 400, 25, true},
      {"in the gap between lines 1 and 2", 150, 150, 9, false},
  };
  for (const Case& c : cases) {
    bool approximate = false;
    EXPECT_EQ(Hit(c.x, c.y, &approximate), c.position) << c.what;
    EXPECT_EQ(approximate, c.approximate) << c.what;
  }
  EXPECT_EQ(site.Ports().State().selectionDocTag, 1);
}

TEST_F(SelectionTest, HitTestScalesThePointForTheHalfResolutionColourPicture) {
  win->color = win->color150 = true;
  EXPECT_EQ(Hit(75, 60), 2);
  EXPECT_EQ(Hit(195, 90), 14);
}

TEST_F(SelectionTest, AnchorsComeBeforeWords) {
  host.footnoteAt = {150, 120};
  host.footnoteNumber = 2;
  win->notePositions[2] = -7;  // a note anchored at word 7
  int32_t f = 0, s = 0, b = 0;
  bool a = false;
  EXPECT_EQ(Selection::GetWordXY(site, *win, 150, 120, f, s, b, a), 14);
  EXPECT_EQ(f, 2);
  // On a voice-note anchor the nearest word is still found, with the
  // anchor reported.
  host.soundAt = {390, 180};
  EXPECT_EQ(Selection::GetWordXY(site, *win, 390, 180, f, s, b, a), 13);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(f, -1);
}

TEST_F(SelectionTest, ClosestLinePrefersALineAtThePointsHeight) {
  // A second region whose line is nearer by score but lies below the
  // point: the line of the first region, at the point's height, wins.
  zt::ocr::RegionData b = MakeRegion(950, 125, 1, 1);
  win->ocr = MakePage({MakeRegion(100, 100, 3, 4), b});
  bool approximate = false;
  EXPECT_EQ(Hit(1000, 120, &approximate), 9);
  EXPECT_TRUE(approximate);
  // Equal distances: the earlier line.
  win->ocr = MakePage({MakeRegion(100, 100, 1, 1), MakeRegion(100, 300, 1, 1)});
  EXPECT_EQ(Hit(400, 220, &approximate), 3);
  // A page without regions gives no position.
  win->ocr = MakePage({});
  EXPECT_EQ(Hit(150, 120), -1);
  EXPECT_EQ(Selection::DistanceToRect(0, 0, {10, 5, 20, 8}), 5 * 20 + 10);
  EXPECT_EQ(Selection::DistanceToRect(15, 6, {10, 5, 20, 8}), 0);
}

TEST_F(SelectionTest, DraggingSelectsForwardAndBackward) {
  struct Case {
    int32_t from, to, start, length;
    int16_t mode;
    bool forward;
  };
  const Case cases[] = {{5, 8, 5, 4, Selection::kScrollToEnd, true},
                        {5, 2, 2, 3, Selection::kScrollToStart, false},
                        {5, 5, 5, 0, Selection::kScrollNone, true},
                        {1, 12, 1, 12, Selection::kScrollToEnd, true}};
  for (const Case& c : cases) {
    win->view.gSelectLength = 0;
    Press(c.from);
    MoveTo(c.to);
    EXPECT_EQ(Sel(), std::make_pair(c.start, c.length)) << c.from << "->" << c.to;
    if (c.from != c.to) {
      EXPECT_EQ(win->highlightModes.back(), c.mode);
    }
    EXPECT_EQ(Selection::State(site).SelectionExtendsForward, c.forward);
    Mouse(Selection::kMouseRelease, CentreX(c.to), CentreY(c.to));
  }
}

TEST_F(SelectionTest, ShiftExtendsAndDoubleClickSelectsTheCaretWord) {
  Press(5);
  Mouse(Selection::kMouseRelease, CentreX(5), CentreY(5));
  EXPECT_EQ(Sel(), std::make_pair(5, 0));
  Press(8, 1);
  EXPECT_EQ(Sel(), std::make_pair(5, 4));
  Mouse(Selection::kMouseRelease, CentreX(2), CentreY(2));  // after Shift: nothing more
  EXPECT_EQ(Sel(), std::make_pair(5, 4));
  // A double-click with several words selected changes nothing...
  Mouse(Selection::kMouseDoubleClick, CentreX(5), CentreY(5));
  EXPECT_EQ(Sel(), std::make_pair(5, 4));
  // ...with a caret it selects the word.
  Selection::SetImageSelection(site, *win, 3, 0);
  Mouse(Selection::kMouseDoubleClick, CentreX(3), CentreY(3));
  EXPECT_EQ(Sel(), std::make_pair(3, 1));
}

TEST_F(SelectionTest, PressInsideTheSelectionArmsADrag) {
  Selection::SetImageSelection(site, *win, 5, 3);
  Press(6);
  EXPECT_EQ(Sel(), std::make_pair(5, 3));
  EXPECT_NE(Selection::State(site).DragStartX, -1);
  Mouse(Selection::kMouseMove, CentreX(6) + 20, CentreY(6) - 20);  // within 20 px
  EXPECT_NE(Selection::State(site).DragStartX, -1);
  // Released without moving: a caret before the pressed word.
  Mouse(Selection::kMouseRelease, CentreX(6), CentreY(6));
  EXPECT_EQ(Sel(), std::make_pair(6, 0));
  // An approximate press inside the selection starts a new one.
  Selection::SetImageSelection(site, *win, 1, 3);
  Mouse(Selection::kMousePress, 85, 120);
  EXPECT_EQ(Selection::State(site).DragStartX, -1);
  EXPECT_EQ(Sel(), std::make_pair(1, 0));
}

// Dragging words out left the window selecting: the release at the drop
// point then stretched the selection there.
TEST_F(SelectionTest, DraggingTheSelectionOutEndsTheSelectionDrag) {
  Selection::SetImageSelection(site, *win, 5, 3);
  Press(6);
  Mouse(Selection::kMouseMove, CentreX(6) + 21, CentreY(6));
  EXPECT_EQ(win->draggedOut, 1);
  EXPECT_EQ(win->selectionDragsEnded, 1);
  EXPECT_EQ(Sel(), std::make_pair(5, 3));
}

TEST_F(SelectionTest, NothingWhileReadingOrWithoutARecognisedPage) {
  host.reading = true;
  Press(5);
  EXPECT_EQ(Sel(), std::make_pair(1, 0));
  host.reading = false;
  win->ocr = nullptr;
  Press(5);
  EXPECT_EQ(Sel(), std::make_pair(1, 0));
  Selection::SelectAllImageWords(site);
  EXPECT_EQ(Sel(), std::make_pair(1, 0));
}

TEST_F(SelectionTest, SetterChecksAndStillStores) {
  Selection::SetImageSelectionCommon(site, *win, 0, 0, -1);
  EXPECT_EQ(reports, (std::vector<std::string>{"SetImageSelectionCommon: Start <= 0",
                                               "SetImageSelectionCommon: Length < 0"}));
  EXPECT_EQ(Sel(), std::make_pair(0, -1));
  EXPECT_EQ(host.editUpdates, 1);
  Selection::CollapseImageSelection(site, *win);
  EXPECT_EQ(Sel(), std::make_pair(1, 0));
  Selection::SelectAllImageWords(site);
  EXPECT_EQ(Sel(), std::make_pair(1, 12));
  win->ocr = MakePage({});
  Selection::SetImageSelection(site, *win, 2, 2);
  Selection::SelectAllImageWords(site);
  EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

TEST_F(SelectionTest, SelectionRectangleIsTheFirstWordInScreenTwips) {
  Selection::SetImageSelection(site, *win, 2, 3);
  win->image.maxX = win->image.maxY = 0;
  const Rect r = Selection::getImageSelectionRect(site, *win);
  // Word 2 spans 220..320 x 100..140; 15 twips a pixel, 75/300 of a pixel
  // per image pixel at 100 %.
  EXPECT_EQ(r, (Rect{825, 375, 1200, 525}));
}

// A window's contents on the screen: below the toolbar area when the
// toolbars lie above, else below the caption, menu and frame alone; a
// window in its normal state adds its own place and frame, at any left.
TEST(WindowScreenOriginTest, FollowsTheToolbarsAndTheWindowState) {
  MainWindowPlace main;
  main.left = 300, main.top = 600, main.toolbarArea = 2400, main.nonClientTop = 700;
  main.captionAndFrame = 400, main.borderAndFrame = 60;
  struct Case {
    bool atTop;
    int32_t left, top;
    int16_t state;
    Selection::ScreenOrigin origin;
  };
  for (const Case c : {Case{true, 1000, 500, kWindowNormal, {1360, 3900}},
                       Case{false, 1000, 500, kWindowNormal, {1360, 2200}},
                       Case{true, -45, 500, kWindowNormal, {405, 3900}},
                       Case{true, 1000, 500, kWindowMaximized, {1300, 3000}},
                       Case{false, -45, 500, kWindowMaximized, {345, 1300}}}) {
    main.toolbarsAtTop = c.atTop;
    EXPECT_EQ(Selection::WindowScreenOrigin(main, c.left, c.top, c.state), c.origin)
        << c.atTop << " " << c.left << " " << c.state;
  }
}

}  // namespace
}  // namespace pageview::testing
