// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/windowrules.h"

#include <gtest/gtest.h>

namespace docwindow {
namespace {

TEST(CaptionTest, SuffixPrecedenceAndUntitledRules) {
  struct Case {
    std::string name;
    CaptionState state;
    bool wasUntitled;
    std::string caption;
    bool untitled;
  };
  // The first flag wins over all others. In the two editor rows the second and fourth are on, and
  // the third decides between the Zone Editor and the Header/Footer Editor; the third alone gives
  // "Editing Disabled". A real file name ends the untitled state even where it was set before.
  const Case cases[] = {
      {"/home/s/essay.rtf", {}, true, "essay.rtf", false},
      {"/home/s/essay.rtf", {true, false, true, true}, true, "essay.rtf (Read Only)", false},
      {"/home/s/a.znd", {false, false, true, false}, true, "a.znd (Editing Disabled)", false},
      {"/home/s/a.znd", {false, true, true, true}, true, "a.znd (Zone Editor is Active)", false},
      {"/home/s/a.znd", {false, true, false, true}, false, "a.znd (Header/Footer Editor is Active)",
       false},
      // A crash backup and an untitled name keep the document untitled.
      {"/home/s/Z~T3.ZBK", {}, true, "Z~T3.ZBK", true},
      {"untitled: 4", {}, true, "untitled: 4", true},
  };
  for (const Case& c : cases) {
    // The counter must not be asked when there is a name: a 99 in a caption would give it away.
    const CaptionResult r = BuildCaption(c.name, c.state, c.wasUntitled, [] { return 99; });
    EXPECT_EQ(r.caption, c.caption) << c.name;
    EXPECT_EQ(r.untitled, c.untitled) << c.name;
    EXPECT_FALSE(r.newUntitled);
  }
}

TEST(CaptionTest, UntitledCaptionsCountUpAndNeverReuse) {
  // The counter belongs to the caller and BuildCaption takes one number for each empty name, which
  // is why the three calls give 1, 2 and 3.
  int counter = 0;
  auto next = [&] { return ++counter; };
  EXPECT_EQ(BuildCaption("", {}, false, next).caption, "Untitled: 1");
  const CaptionResult second = BuildCaption("", {}, false, next);
  EXPECT_EQ(second.caption, "Untitled: 2");
  EXPECT_TRUE(second.newUntitled);
  EXPECT_TRUE(second.untitled);
  EXPECT_EQ(BuildCaption("", {}, false, next).caption, "Untitled: 3");
}

TEST(CaptionTest, CaptionNameDropsOnlyAStatusSuffix) {
  // The status words are matched without regard to case, as "(read only)" shows, while brackets
  // that hold something else, such as "(draft)", belong to the name and stay.
  const std::pair<std::string, std::string> cases[] = {
      {"essay.rtf (Editing Disabled)", "essay.rtf"},
      {"essay.rtf (read only)", "essay.rtf"},
      {"a.znd (Header/Footer Editor is Active)", "a.znd"},
      {"notes (draft)", "notes (draft)"},
      {"plain.txt", "plain.txt"},
  };
  for (const auto& [caption, name] : cases) EXPECT_EQ(CaptionName(caption), name) << caption;
}

// A plain text window with a ruler, which each test changes for its case. Sizes are in twips,
// except that the separator's border is 4 pixels and becomes 60 twips at 15 to the pixel.
LayoutInput Window(int32_t H = 6000, int32_t W = 9000) {
  LayoutInput in;
  in.H = H;
  in.W = W;
  in.rulerHeight = 420;
  in.separatorBorder = 4;
  in.twipsPerPixelY = 15;
  in.closeBoxWidth = 210;
  in.outerWidth = W + 120;
  return in;
}

TEST(LayoutTest, ArrangementChoice) {
  struct Case {
    const char* what;
    std::function<void(LayoutInput&)> set;
    Arrangement expected;
  };
  // The rows with two flags fix the order of choice: the browser goes before the picture, help
  // before thumbnails, and thumbnails before the picture. A minimised window or one without height
  // is not arranged at all.
  const Case cases[] = {
      {"text", [](LayoutInput&) {}, Arrangement::kText},
      {"picture", [](LayoutInput& i) { i.displayPicture = true; }, Arrangement::kFullImage},
      {"browser first", [](LayoutInput& i) { i.showsBrowser = i.displayPicture = true; },
       Arrangement::kBrowser},
      {"help", [](LayoutInput& i) { i.helpFile = i.thumbView = true; },
       Arrangement::kDictionaryHelp},
      {"thumbnails", [](LayoutInput& i) { i.thumbView = i.displayPicture = true; },
       Arrangement::kThumbnail},
      {"split image", [](LayoutInput& i) { i.subDocumentType2 = i.imageVisible = true; },
       Arrangement::kSplitImage},
      {"split text", [](LayoutInput& i) { i.subDocumentType2 = true; }, Arrangement::kSplitText},
      {"minimised", [](LayoutInput& i) { i.minimized = true; }, Arrangement::kNone},
      {"no size", [](LayoutInput& i) { i.H = 0; }, Arrangement::kNone},
  };
  for (const Case& c : cases) {
    // Each row starts from a new input, so flags do not add up from row to row.
    LayoutInput in = Window();
    c.set(in);
    EXPECT_EQ(ComputeLayout(in).arrangement, c.expected) << c.what;
  }
}

TEST(LayoutTest, TextWithAndWithoutRuler) {
  LayoutInput in = Window();
  Layout L = ComputeLayout(in);
  EXPECT_TRUE(L.rulerShown);
  EXPECT_TRUE(L.rulerActive);
  // The ruler takes the top 420 twips, which leaves 6000 - 420 = 5580 for the text.
  EXPECT_EQ(L.text1, (Place{true, 0, 420, 9000, 5580}));
  // The text is laid out 300 twips narrower than its box: 9000 - 300.
  EXPECT_EQ(L.text1DocWidth, 8700);
  EXPECT_FALSE(L.image.shown);
  // Text lent by the browser add-on never shows the ruler, nor the Tip of
  // the Day.
  for (bool LayoutInput::*without : {&LayoutInput::lendsText, &LayoutInput::tipFile}) {
    in.*without = true;
    L = ComputeLayout(in);
    EXPECT_FALSE(L.rulerShown);
    EXPECT_EQ(L.text1, (Place{true, 0, 0, 9000, 6000}));
    // Each flag is cleared again, so that the second is tried alone and the check after the loop
    // has its ruler back.
    in.*without = false;
  }
  // The text cannot be edited now, so the ruler must not be active.
  in.editable = false;
  EXPECT_FALSE(ComputeLayout(in).rulerActive);
}

TEST(LayoutTest, SplitImageKeepsTheNoteRatio) {
  for (int32_t H : {6000, 9000, 3001}) {
    LayoutInput in = Window(H);
    // The note ratio is left at its default, which the sums below take as a quarter.
    in.subDocumentType2 = in.imageVisible = true;
    const Layout L = ComputeLayout(in);
    // s = 4 px * 15 = 60 twips, c = 30.
    EXPECT_EQ(L.text2.top, Whole(30 + H - H * 0.25)) << H;
    // With H = 6000 the lower box is 1500 - 30 = 1470 high from 4530, the image 4500 - 30 = 4470
    // high, and the line lies at 4500 between them. The height 3001 does not divide evenly and
    // brings in the rounding of Whole.
    EXPECT_EQ(L.text2.height, Whole(H * 0.25 - 30)) << H;
    EXPECT_EQ(L.image.height, Whole(H * 0.75 - 30)) << H;
    EXPECT_EQ(L.separatorY, L.text2.top - 30);
    // The line stops where the close box begins, 210 twips before the right edge.
    EXPECT_EQ(L.separatorX2, 9000 - 210);
    EXPECT_EQ(L.closeBox.top, L.separatorY - 30);
    EXPECT_EQ(L.text2DocWidth, 9000 - 300);
    EXPECT_TRUE(L.lowerBoxInUse);
  }
}

TEST(LayoutTest, SeparatorDragStopsAtATenthAndContinues) {
  const int32_t H = 6000;
  // These are the places the split layout gives for a height of 6000: upper pane 4470 high, lower
  // from 4530 and 1470 high, line at 4500, ratio a quarter. The last value is the place the next
  // move is measured from.
  SeparatorDrag d{4470, 4530, 1470, 4500, 0.25f, 4500};
  EXPECT_FALSE(DragSeparatorTo(d, 4520, H)) << "25 twips or less do nothing";
  ASSERT_TRUE(DragSeparatorTo(d, 4000, H));
  // From 4500 to 4000 is 500 up: the upper pane falls from 4470 to 3970, and the lower one starts
  // 500 higher at 4030 and grows from 1470 to 1970.
  EXPECT_EQ(d.upperHeight, 3970);
  EXPECT_EQ(d.lowerTop, 4030);
  EXPECT_EQ(d.lowerHeight, 1970);
  EXPECT_EQ(d.separatorY, 4000);
  // The ratio follows the new lower height, so a layout made with it keeps the place the user
  // dragged to.
  EXPECT_FLOAT_EQ(d.noteRatio, 1970.0f / 6000);
  // The lower pane would be a tenth or less: refused, the drag stays.
  EXPECT_FALSE(DragSeparatorTo(d, 5500, H));
  // At 5500 the lower pane would be 1970 - 1500 = 470, under the tenth of 6000, which is 600. A
  // refused move must leave dragY as well, or the next one would be measured from a place the line
  // never reached.
  EXPECT_EQ(d.separatorY, 4000);
  EXPECT_EQ(d.dragY, 4000);
  // The upper pane too.
  EXPECT_FALSE(DragSeparatorTo(d, 400, H));
  // Continuing from the new place.
  ASSERT_TRUE(DragSeparatorTo(d, 5000, H));
  // Measured from 4000 and not from the refused places: 1000 down leaves 1970 - 1000 = 970.
  EXPECT_EQ(d.lowerHeight, 970);
  // The band is 4 pixels of 15 twips, 60 in all, so it reaches 30 to each side of the line; 30
  // away is still in it and 31 is not.
  EXPECT_TRUE(InSeparatorBand(5030, 5000, 4, 15));
  EXPECT_FALSE(InSeparatorBand(5031, 5000, 4, 15));
}

TEST(ZoomTest, LimitsAndTextSizes) {
  // 25 and 2000 are allowed, 24 and 2400 are not.
  EXPECT_FALSE(PictureZoomAllowed(2400));
  EXPECT_TRUE(PictureZoomAllowed(2000));
  EXPECT_TRUE(PictureZoomAllowed(25));
  EXPECT_FALSE(PictureZoomAllowed(24));
  std::string message;
  EXPECT_EQ(ClampTextZoom(50, message), 80);
  EXPECT_EQ(message, "Minimum zoom of 80% exceeded, zoom will be set to 80%.");
  EXPECT_EQ(ClampTextZoom(900, message), 720);
  EXPECT_EQ(message, "Maximum zoom of 720% exceeded, zoom will be set to 720%.");
  // The same string still holds the last warning, so this also shows that a zoom within the limits
  // clears it.
  EXPECT_EQ(ClampTextZoom(150, message), 150);
  EXPECT_EQ(message, "");
  // The size is a tenth of the zoom in whole points, and a half goes to the even number: 12.5
  // gives 12 but 13.5 gives 14.
  const std::pair<int, int> sizes[] = {{150, 15}, {125, 12}, {135, 14}, {100, 10}, {720, 72}};
  for (auto [zoom, size] : sizes) EXPECT_EQ(PlainTextFontSize(zoom), size) << zoom;
}

// The arguments are the scroll position, the size of the visible area and the size of the zoomed
// page, each across and then down; the answer is in fractions of the page.
TEST(ZoomTest, NavigatorRectangleFollowsTheVisibleAreaAndZoom) {
  // The whole page in view.
  ViewFractions f = NavigatorRect(0, 0, 800, 1100, 600, 900);
  EXPECT_DOUBLE_EQ(f.left, 0);
  // The area of 800 by 1100 is larger than the page of 600 by 900, and the fraction is held at 1.
  EXPECT_DOUBLE_EQ(f.width, 1);
  EXPECT_DOUBLE_EQ(f.height, 1);
  // At 200 % the same client shows half of the page's width.
  f = NavigatorRect(600, 900, 600, 900, 1200, 1800);
  // 600 of 1200 is a half, both for the place and for the width.
  EXPECT_DOUBLE_EQ(f.left, 0.5);
  EXPECT_DOUBLE_EQ(f.width, 0.5);
  EXPECT_DOUBLE_EQ(f.top, 0.5);
  EXPECT_DOUBLE_EQ(f.height, 0.5);
  // Near the end the width is cut to what is left.
  f = NavigatorRect(1000, 0, 600, 900, 1200, 1800);
  // Scrolled to 1000 of 1200, only 200 is left, so the width is 200 / 1200 and not the 600 / 1200
  // of the whole area.
  EXPECT_NEAR(f.width, 1.0 / 6, 1e-12);
  // A page without size gives zeros, so nothing is divided by it.
  f = NavigatorRect(10, 10, 100, 100, 0, 0);
  EXPECT_EQ(f.width, 0);
  EXPECT_EQ(f.left, 0);
}

TEST(RubberBandTest, HitTestGrabs) {
  const Rect r{100, 100, 300, 200};
  struct Case {
    int32_t x, y;
    int16_t grab;
    Edges edges;
  };
  // The reach is 20 pixels: 220 still grabs the bottom edge at 200 and 221 does not. A grab inside
  // takes all four edges, one at a side takes that edge, and one at a corner takes the two that
  // meet there.
  const Case cases[] = {
      {200, 150, kGrabInside, {true, true, true, true}},
      {100, 150, kGrabWE, {true, false, false, false}},  // on the edge line: outside
      {310, 150, kGrabWE, {false, false, true, false}},
      {200, 90, kGrabNS, {false, true, false, false}},
      {200, 220, kGrabNS, {false, false, false, true}},
      {90, 90, kGrabNwSe, {true, true, false, false}},
      {310, 210, kGrabNwSe, {false, false, true, true}},
      {310, 90, kGrabNeSw, {false, true, true, false}},
      {90, 210, kGrabNeSw, {true, false, false, true}},
      {79, 150, kGrabNothing, {}},  // 21 pixels away
      {200, 221, kGrabNothing, {}},
  };
  for (const Case& c : cases) {
    const Grab g = RubberBandHitTest(r, c.x, c.y);
    EXPECT_EQ(g.grab, c.grab) << c.x << "," << c.y;
    EXPECT_EQ(g.edges, c.edges) << c.x << "," << c.y;
  }
}

TEST(RubberBandTest, PlacementAndAutoScroll) {
  // Zoom 1, not scrolled, 500 wide and 400 high.
  ViewPort v{1.0, 0, 0, 500, 400};
  BandPlacement p = PlaceRubberBand({300, 350, 100, 50}, 0, 0, false, v);
  // The band was drawn from the lower right to the upper left; its corners come back in order.
  EXPECT_EQ(p.rect, (Rect{100, 50, 300, 350}));
  EXPECT_EQ(p.scrollY, 0);
  // Dragging down near the bottom scrolls down.
  p = PlaceRubberBand({100, 50, 300, 380}, 0, 5, true, v);
  // The bottom at 380 is 20 from the view's end at 400 and the move is downwards, so the view goes
  // on by 100.
  EXPECT_EQ(p.scrollY, 100);
  EXPECT_EQ(p.scrollX, 0);
  // Dragging up near the top scrolls up.
  v.yScroll = 200;
  p = PlaceRubberBand({100, 220, 300, 500}, 0, -5, true, v);
  // The top at 220 is 20 below the view's upper end at 200, and the move is upwards.
  EXPECT_EQ(p.scrollY, -100);
  // A rectangle taller than the view never scrolls vertically.
  p = PlaceRubberBand({100, 0, 300, 900}, 0, 5, true, v);
  // The band is 900 high in a view of 400, so its bottom edge must not set off scrolling although
  // the move is downwards.
  EXPECT_EQ(p.scrollY, 0);
  // Right edge at zoom 2.
  v = {2.0, 0, 0, 500, 400};
  p = PlaceRubberBand({10, 10, 230, 50}, 3, 0, true, v);
  // At zoom 2 the right edge 230 lies at 460 of 500, that is 20 from the end in the band's own
  // measure, as at the bottom before.
  EXPECT_EQ(p.scrollX, 100);
}

TEST(DragOverTest, ScrollsNearTheEdges) {
  // The point lies above the view, 90 before its start at 100, and the step is held at 40: 100 -
  // 40 = 60.
  EXPECT_EQ(DragOverScroll(10, 1.0, 100, 400, 1000, false), 60);    // t = -90: up 40
  // Nearer to the middle the step is smaller: 30 inside the upper edge it is 10.
  EXPECT_EQ(DragOverScroll(130, 1.0, 100, 400, 1000, false), 90);   // t = 30
  EXPECT_EQ(DragOverScroll(300, 1.0, 100, 400, 1000, false), 100);  // middle
  EXPECT_EQ(DragOverScroll(480, 1.0, 100, 400, 1000, false), 120);  // b = 20: down
  // Already at the start, the view cannot go below 0.
  EXPECT_EQ(DragOverScroll(10, 1.0, 0, 400, 1000, false), 0);
  // From 995 a step down of 40 would give 1035; the result is cut to the limit of 1000.
  EXPECT_EQ(DragOverScroll(1990, 1.0, 995, 400, 1000, false), 1000);
}

}  // namespace
}  // namespace docwindow
