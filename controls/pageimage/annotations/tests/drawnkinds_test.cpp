// Zandrel Tessaly - GPL-3.0-or-later
// The drawn kinds against small expected images, on a table of scales.
#include "controls/pageimage/annotations/tests/annotationfixture.h"

#include "platform/gdi/devicecontext.h"

namespace Docuvant::testing {
namespace {

using Kind = AnnotationKind;
namespace gdi = zt::gdi;

class DrawnKinds : public KindsTest {
 protected:
  // The annotation drawn at target on a white bitmap of w x h.
  gdi::Bitmap Drawn(CAnnotationBase& a, gdi::Rect target, int32_t scale, int w, int h,
                    bool rendering = false, ZNDImage::CImage* page = nullptr,
                    gdi::Rect source = {}) {
    gdi::Bitmap b(w, h);
    gdi::MemoryDC dc(b);
    a.Draw(dc, target, scale, rendering, page, source);
    EXPECT_FALSE(dc.ClipRect().has_value()) << "the clip is put back";
    return b;
  }
  // Dark pixels down column x.
  static int DarkDown(const gdi::Bitmap& b, int x) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y) n += b.Pixel(x, y) != gdi::kWhite;
    return n;
  }
};

TEST_F(DrawnKinds, ARectangleOutlinesItsPlaceWithAPenThatGrowsWithTheScale) {
  AnnotationPtr a = Make(Kind::Rectangle);
  const auto rect = Drawn(*a, {2, 1, 9, 6}, 33, 12, 8);
  EXPECT_EQ(ArtText(Art(rect)),
            "............\n"
            "..########..\n"
            "..#......#..\n"
            "..#......#..\n"
            "..#......#..\n"
            "..#......#..\n"
            "..########..\n"
            "............\n");
  // Pen width max(1, (scale * 3 + 50) / 100): a column through the top and
  // bottom edges crosses the pen twice.
  for (auto [scale, pen] : {std::pair{33, 1}, {50, 2}, {100, 3}, {400, 12}}) {
    EXPECT_EQ(PenWidthAt(scale), pen);
    const auto b = Drawn(*a, {20, 20, 60, 60}, scale, 80, 80);
    EXPECT_EQ(DarkDown(b, 40), 2 * pen) << "scale " << scale;
  }
}

TEST_F(DrawnKinds, RoundingMakesCornersOrAnEllipseAndIsANDedWithThePage) {
  AnnotationPtr a = Make(Kind::Rectangle);
  a->put_ForeColor(gdi::Rgb(255, 0, 0));
  const auto square = Drawn(*a, {10, 10, 70, 70}, 100, 80, 80);
  a->SetProperty("Rounding", int32_t{-1});
  const auto ellipse = Drawn(*a, {10, 10, 70, 70}, 100, 80, 80);
  EXPECT_NE(square.Pixel(10, 10), gdi::kWhite);
  EXPECT_EQ(ellipse.Pixel(11, 11), gdi::kWhite) << "no corner on an ellipse";
  EXPECT_NE(ellipse.Pixel(40, 10), gdi::kWhite);
  EXPECT_NE(ellipse.Pixel(10, 40), gdi::kWhite);
  // Rounding 1 at the page's resolution: corners (dpi / 10) * 2 wide.
  a->SetProperty("Rounding", int32_t{1});
  const auto rounded = Drawn(*a, {0, 0, 79, 79}, 100, 80, 80);
  EXPECT_EQ(rounded.Pixel(1, 1), gdi::kWhite);
  EXPECT_NE(rounded.Pixel(40, 0), gdi::kWhite);
  // AND with the page: red over black stays black, over white is red.
  gdi::Bitmap page(20, 20);
  page.Fill(gdi::kBlack);
  page.Fill(gdi::kWhite);
  for (int y = 0; y < 20; ++y) page.SetPixel(5, y, gdi::kBlack);
  a->SetProperty("Rounding", int32_t{0});
  gdi::MemoryDC dc(page);
  a->Draw(dc, {2, 2, 15, 15}, 33, false, nullptr, {});
  EXPECT_EQ(page.Pixel(5, 2), gdi::kBlack);
  EXPECT_EQ(page.Pixel(8, 2), gdi::Rgb(255, 0, 0));
}

TEST_F(DrawnKinds, AHighlightColoursWhiteAndKeepsBlackWithItsBorder) {
  AnnotationPtr plain = Make(Kind::Highlight, gdi::Rgb(255, 255, 0), false);
  AnnotationPtr framed = Make(Kind::Highlight, gdi::Rgb(255, 255, 0), true);
  for (auto* a : {plain.get(), framed.get()}) {
    gdi::Bitmap page(8, 6);
    for (int y = 0; y < 6; ++y) page.SetPixel(4, y, gdi::kBlack);
    gdi::MemoryDC dc(page);
    a->Draw(dc, {1, 1, 7, 5}, 100, false, nullptr, {});
    EXPECT_EQ(page.Pixel(2, 2), gdi::Rgb(255, 255, 0));
    EXPECT_EQ(page.Pixel(4, 2), gdi::kBlack);
    EXPECT_EQ(page.Pixel(0, 0), gdi::kWhite);
    EXPECT_EQ(page.Pixel(1, 1) == gdi::kBlack, a == framed.get());
    EXPECT_EQ(page.Pixel(6, 4) == gdi::kBlack, a == framed.get());
  }
  // Another raster operation: a plain copy hides the page.
  plain->SetProperty("BltOp", int32_t(gdi::kSrcCopy));
  gdi::Bitmap page(8, 6);
  page.Fill(gdi::kBlack);
  gdi::MemoryDC dc(page);
  plain->Draw(dc, {1, 1, 7, 5}, 100, false, nullptr, {});
  EXPECT_EQ(page.Pixel(2, 2), gdi::Rgb(255, 255, 0));
}

TEST_F(DrawnKinds, TheFloodFillSpreadsFromTheSeedRowAndNeverTurnsBack) {
  // '#' walls; the fill starts at (3, 2).  The top left corner can only be
  // reached by coming back down towards the seed row: it stays white.
  const std::vector<std::string> before = {
      ".....#...",
      "..#..#.#.",
      "..#....#.",
      "..#####..",
      ".........",
  };
  gdi::Bitmap b(9, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      if (before[y][x] == '#') b.SetPixel(x, y, gdi::kBlack);
  FloodFill(b, {3, 2}, 0, gdi::Rgb(0, 0, 255));
  EXPECT_EQ(ArtText(Art(b)),
            "ooooo#ooo\n"
            "..#oo#o#.\n"
            "..#oooo#.\n"
            "..#####oo\n"
            "ooooooooo\n");
  // A one-pixel channel is followed up and down.
  gdi::Bitmap channel(5, 7);
  channel.Fill(gdi::kBlack);
  for (int y = 0; y < 7; ++y) channel.SetPixel(2, y, gdi::kWhite);
  FloodFill(channel, {2, 3}, 10, gdi::Rgb(0, 255, 0));
  EXPECT_EQ(DarkDown(channel, 2), 7);
  EXPECT_EQ(channel.Pixel(2, 0), gdi::Rgb(0, 255, 0));
  // Seeded on the fill colour: nothing changes.
  gdi::Bitmap same(3, 3);
  same.Fill(gdi::Rgb(0, 255, 0));
  const gdi::Bitmap copy = same;
  FloodFill(same, {1, 1}, 100, gdi::Rgb(0, 255, 0));
  EXPECT_EQ(same, copy);
}

TEST_F(DrawnKinds, TheFillToleranceDecidesWhatMatches) {
  // Three greys: 255, 250 (distance 75), 240 (distance 675).
  auto filled = [](int32_t tolerance, gdi::Colour colour) {
    gdi::Bitmap b(3, 1);
    b.SetPixel(1, 0, gdi::Rgb(250, 250, 250));
    b.SetPixel(2, 0, gdi::Rgb(240, 240, 240));
    FloodFill(b, {0, 0}, tolerance, colour);
    std::string s;
    for (int x = 0; x < 3; ++x) s += b.Pixel(x, 0) == colour ? '#' : '.';
    return s;
  };
  EXPECT_EQ(filled(0, gdi::kBlack), "#..");
  EXPECT_EQ(filled(10, gdi::kBlack), "##.");
  EXPECT_EQ(filled(30, gdi::kBlack), "###");
  // A fill colour right at the tolerance (distance 100 = 10^2) still ends.
  EXPECT_EQ(filled(10, gdi::Rgb(255, 255, 245)), "##.");
}

TEST_F(DrawnKinds, AFillPaintsThePageUnderItAndWhatLiesBeyondIt) {
  AnnotationPtr a = Make(Kind::Fill);
  a->put_ForeColor(gdi::Rgb(0, 0, 255));
  ZNDImage::ImageRef page = GrayPage(10, 6, {{4, 0, 5, 6}});
  EXPECT_EQ(DarkDown(Drawn(*a, {0, 0, 10, 6}, 100, 10, 6, false, page.get(), {0, 0, 10, 6}), 1),
            0) << "nothing while Fill is off";
  a->SetProperty("Fill", true);
  // The last three columns lie past the page's right edge: fill colour.
  const auto b = Drawn(*a, {0, 0, 10, 6}, 100, 12, 6, false, page.get(), {3, 0, 13, 6});
  EXPECT_EQ(ArtText(Art(b)),
            ".#oooooooo..\n"
            ".#oooooooo..\n"
            ".#oooooooo..\n"
            ".#oooooooo..\n"
            ".#oooooooo..\n"
            ".#oooooooo..\n");
  const auto left = Drawn(*a, {0, 0, 10, 6}, 100, 10, 6, false, page.get(), {-2, 0, 8, 6});
  EXPECT_EQ(Art(left)[0], "oooooo#...") << "the page's wall stops the fill";
}

TEST_F(DrawnKinds, ASquiggleIsAWaveOnTheScreenOnly) {
  AnnotationPtr a = Make(Kind::Squiggle);
  uint32_t fore = 0;
  a->get_ForeColor(fore);
  EXPECT_EQ(fore, gdi::Rgb(255, 0, 0));
  // Scale 33: pen 1, teeth 3 high and 6 long from the bottom edge, clipped
  // at the right edge.
  const auto zig = Drawn(*a, {0, 0, 12, 6}, 33, 14, 8);
  const auto rows = Art(zig);
  EXPECT_EQ(ArtText(rows),
            "..............\n"
            "..............\n"
            "..............\n"
            "...o.....o....\n"
            "..o.o...o.o...\n"
            ".o...o.o...o..\n"
            "o.....o.......\n"
            "..............\n");
  EXPECT_EQ(DarkDown(Drawn(*a, {0, 0, 12, 6}, 33, 14, 8, true), 3), 0) << "not rendered";
  // Scale 100: pen 3, half circles 9 wide, kept inside the clip.
  const auto wave = Drawn(*a, {0, 0, 36, 20}, 100, 40, 30);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(wave.Pixel(4, y), gdi::kWhite);
  EXPECT_GT(DarkDown(wave, 4), 0);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(wave.Pixel(x, 23), gdi::kWhite) << "clipped at bottom + w";
  for (int y = 0; y < 30; ++y) EXPECT_EQ(wave.Pixel(37, y), gdi::kWhite) << "clipped at right";
}

TEST_F(DrawnKinds, AStampStretchesItsPicture) {
  AnnotationPtr a = Make(Kind::Stamp);
  EXPECT_EQ(DarkDown(Drawn(*a, {0, 0, 4, 4}, 100, 4, 4), 1), 0);
  gdi::Bitmap picture(2, 1);
  picture.SetPixel(0, 0, gdi::kBlack);
  a->SetProperty("Picture", CPicture::FromBitmap(picture));
  EXPECT_EQ(ArtText(Art(Drawn(*a, {0, 0, 4, 2}, 100, 5, 2))), "##...\n##...\n");
}

TEST_F(DrawnKinds, TheControlDrawsShownKindsOverItsPage) {
  AnnotationPtr mark = Make(Kind::Highlight, gdi::Rgb(255, 255, 0));
  mark->Move(10, 10, 30, 20);
  EXPECT_EQ(Shot().Pixel(15, 15), gdi::kWhite) << "hidden until shown";
  mark->Show(1);
  EXPECT_EQ(Shot().Pixel(15, 15), gdi::Rgb(255, 255, 0));
}

}  // namespace
}  // namespace Docuvant::testing
