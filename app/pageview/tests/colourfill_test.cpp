// Zandrel Tessaly - GPL-3.0-or-later
// The drawn rectangle filled with a picked or a standard colour: cut to
// the picture, stored with the page, and the question when words lie
// under it.
#include <gtest/gtest.h>

#include "app/pageview/imaging.h"
#include "app/pageview/tests/fakes.h"

namespace pageview::testing {
namespace {

// Checks what a colour fill does to a page through counters and lists kept by the fake window,
// host and notices, with no real picture involved. A fill takes the window's drawn rectangle, cuts
// it to the picture, paints it, then either saves the picture or, for a colour page, passes the
// fill on to the page's text picture and colour layer. Recognised words under the rectangle raise
// a question first. The counters add up within a test, so later expectations include the earlier
// calls.
TEST(RectsOverlapTest, TouchingEdgesOverlap) {
  struct Case {
    Rect a, b;
    bool overlap;
  };
  // Edges count as part of a rectangle: a shared corner at 10,10 overlaps, while a start at 11
  // against an end at 10 does not. A rectangle without area still overlaps itself.
  const Case cases[] = {{{0, 0, 10, 10}, {10, 10, 20, 20}, true},  {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
                        {{0, 0, 10, 10}, {0, 11, 10, 20}, false},  {{5, 5, 6, 6}, {0, 0, 10, 10}, true},
                        {{0, 0, 10, 10}, {-5, -5, -1, -1}, false}, {{0, 0, 0, 0}, {0, 0, 0, 0}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Imaging::RectsOverlap(c.a, c.b), c.overlap);
    // The answer must not depend on the order of the two rectangles.
    EXPECT_EQ(Imaging::RectsOverlap(c.b, c.a), c.overlap);
  }
}

// Gives each test one window, tag 1, with a 1000 by 800 picture; those sizes are the limits the
// cut rectangles below are worked out from.
class ColourFillTest : public PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    win = &host.Add(1);
    win->image.pictureWidth = 1000;
    win->image.pictureHeight = 800;
  }
  FakeWindow* win = nullptr;
};

TEST_F(ColourFillTest, NoInThePickLeavesThePageUntouched) {
  win->drawn = Rect{10, 10, 50, 50};
  win->image.pixel = 0x3366CC;
  Imaging::FinishColorPick(site, *win, 20, 20);
  EXPECT_EQ(host.confirmedColours, std::vector<uint32_t>{0x3366CC});
  EXPECT_TRUE(win->image.painted.empty());
  EXPECT_EQ(host.pictureSaves, 0);
  EXPECT_EQ(win->dirtyMarks, 0);
  // The same pick, now confirmed. Totals of exactly 1 afterwards come from this call alone, since
  // the declined one added nothing.
  host.confirmPick = true;
  Imaging::FinishColorPick(site, *win, 20, 20);
  ASSERT_EQ(win->image.painted.size(), 1u);
  EXPECT_EQ(win->image.painted[0].second, 0x3366CCu);
  EXPECT_EQ(host.pictureSaves, 1);
  EXPECT_EQ(win->dirtyMarks, 1);
}

TEST_F(ColourFillTest, ARectanglePartlyOutsideIsCutToThePicture) {
  struct Case {
    Rect drawn, painted;
  };
  // Each edge is clamped on its own to 0..1000 across and 0..800 down. In the last case 1100 and
  // 1200 both become 1000, and 900 and 950 both become 800, which leaves an empty rectangle that
  // is still painted.
  const Case cases[] = {{{-20, -5, 300, 200}, {0, 0, 300, 200}},
                        {{900, 700, 1200, 900}, {900, 700, 1000, 800}},
                        {{1100, 900, 1200, 950}, {1000, 800, 1000, 800}}};
  for (const Case& c : cases) {
    win->image.painted.clear();
    win->drawn = c.drawn;
    Imaging::SetRectColor(site, *win, 0);
    ASSERT_EQ(win->image.painted.size(), 1u);
    EXPECT_EQ(win->image.painted[0].first, c.painted);
  }
  // Even an empty rectangle stores the page and marks it changed.
  EXPECT_EQ(host.pictureSaves, 3);
  EXPECT_EQ(win->dirtyMarks, 3);
  // With no rectangle drawn the call does nothing, so the save count stays at 3.
  win->drawn.reset();
  Imaging::SetRectColor(site, *win, 0);
  EXPECT_EQ(host.pictureSaves, 3);
}

TEST_F(ColourFillTest, AFillTouchingAWordAsksToRemoveItsText) {
  win->ocr = MakePage({MakeRegion(100, 100, 1, 2)});  // words 100-200 and 220-320, 100-140
  struct Case {
    Rect drawn;
    bool half, asked;
  };
  // Words are kept at twice the colour view's scale, so the drawn rectangle is doubled before the
  // comparison. The last case becomes 60,40 to 98,98 and ends two short of the first word at
  // 100,100.
  const Case cases[] = {{{400, 400, 500, 500}, false, false},
                        {{320, 140, 330, 150}, false, true},  // touches the second word's corner
                        {{160, 70, 170, 80}, true, true},     // doubled in the colour view: 320,140
                        {{161, 71, 170, 80}, true, false},    // doubled: 322,142, just beside it
                        {{30, 20, 49, 49}, true, false}};
  for (const Case& c : cases) {
    notices.texts.clear();
    win->drawn = c.drawn;
    win->color150 = c.half;
    Imaging::SetRectColor(site, *win, 0);
    EXPECT_EQ(!notices.texts.empty(), c.asked) << c.drawn.left;
  }
  // This rectangle lies inside the first word. Answering yes starts recognition again; the total
  // of 1 also shows that the questions asked in the loop, left at the default answer, started
  // none.
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerYes; };
  win->drawn = Rect{150, 110, 160, 120};
  win->color150 = false;
  Imaging::SetRectColor(site, *win, 0);
  EXPECT_EQ(host.reRecognitions, 1);
}

TEST_F(ColourFillTest, TheImageSelectorArmsTheRectangleAndCopiesWhatIsDrawn) {
  Imaging::SetImageSelectorMode(site, true);
  EXPECT_EQ(site.Ports().State().rubberBandMode, 1);
  EXPECT_EQ(win->armed, std::optional<bool>(true));
  EXPECT_EQ(win->selectionRemoved, 1);

  win->drawn = Rect{10, 20, 110, 70};
  Imaging::CopyImageRectCommand(site, *win);
  EXPECT_EQ(win->image.copied, std::vector<Rect>{(Rect{10, 20, 110, 70})});
  EXPECT_TRUE(notices.texts.empty());
  // Without a rectangle nothing more is copied, so the list keeps its one entry, and the user gets
  // a message instead.
  win->drawn.reset();
  Imaging::CopyImageRectCommand(site, *win);
  EXPECT_EQ(win->image.copied.size(), 1u);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Copy was not successful."});

  // Switching the selector off also ends a colour pick; the count of 1 covers both switches in
  // this test.
  Imaging::SetImageSelectorMode(site, false);
  EXPECT_EQ(site.Ports().State().rubberBandMode, 0);
  EXPECT_EQ(win->armed, std::optional<bool>(false));
  EXPECT_EQ(win->colorPicksEnded, 1);
}

TEST_F(ColourFillTest, AColourPageKeepsTheFillInItsTextPictureAndColourLayer) {
  struct Case {
    bool half;
    Rect drawn, textRect;
  };
  // The order matters in the last case: cutting to 1000 by 800 gives 0,700 to 1000,800, and
  // doubling that gives the expected text rectangle. The text picture is larger than the shown
  // one, so cutting after doubling would lose part of the fill.
  const Case cases[] = {{false, {10, 10, 50, 50}, {10, 10, 50, 50}},
                        {true, {10, 10, 50, 50}, {20, 20, 100, 100}},
                        {true, {-10, 700, 2000, 900}, {0, 1400, 2000, 1600}}};  // cut, then doubled
  for (const Case& c : cases) {
    win->image.painted.clear();
    host.colourPageFills.clear();
    win->drawn = c.drawn;
    win->color = true;
    win->color150 = c.half;
    Imaging::SetRectColor(site, *win, 0x00FF00);
    ASSERT_EQ(win->image.painted.size(), 1u);
    ASSERT_EQ(host.colourPageFills.size(), 1u);
    EXPECT_EQ(host.colourPageFills[0].first, c.textRect);
    EXPECT_EQ(host.colourPageFills[0].second, 0x00FF00u);
  }
  EXPECT_EQ(host.pictureSaves, 0) << "the colour picture never becomes the page's picture";
  EXPECT_EQ(win->dirtyMarks, 3);
}

}  // namespace
}  // namespace pageview::testing
