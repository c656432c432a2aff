// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/deferredimage.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/resample.h"
#include "controls/pageimage/image/tests/imagetesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace ZNDImage {
namespace {

using testing::FromRows;
using testing::ToRows;
using Rows = std::vector<std::string>;

TEST(Conversions, FormatChanges) {
  ImageRef bw(FromRows(1, {"#.#.", "..##"}));
  ImageRef gray(bw->ConvertBWToGray(true));
  EXPECT_EQ(ToRows(gray.get()), Rows({"0f0f", "ff00"}));
  ImageRef inverted(bw->ConvertBWToGray(false));
  EXPECT_EQ(ToRows(inverted.get()), Rows({"f0f0", "00ff"}));
  EXPECT_EQ(gray->GetResolution(), 300);
  // A whole byte and a part of one.
  ImageRef wide(FromRows(1, {"#.#..##.#.#"}));
  ImageRef wideGray(wide->ConvertBWToGray(true));
  EXPECT_EQ(ToRows(wideGray.get()), Rows({"0f0ff00f0f0"}));

  // Threshold 165: 9 * 17 = 153 is black, a * 17 = 170 white.
  ImageRef ramp(FromRows(8, {"0189af"}));
  ImageRef threshold(ramp->ConvertToBW(false));
  EXPECT_EQ(ToRows(threshold.get()), Rows({"####.."}));
  ImageRef exact(ramp->ConvertToBW(true));
  EXPECT_EQ(ToRows(exact.get()), Rows({"#....."}));

  ImageRef row(FromRows(8, {"1111111111"}));
  ImageRef packed(row->ConvertToBW(true));
  const uint8_t* bits = static_cast<CIplImage*>(packed.get())->Kit().data;
  EXPECT_EQ(bits[0], 0xFF);
  EXPECT_EQ(bits[1], 0xC0);

  ImageRef colour(MakeImage(24, 3, 1, 300));
  colour->SetPixel(0, 0, 0xFFFFFF);
  colour->SetPixel(1, 0, 0x0000FF);  // pure red
  colour->SetPixel(2, 0, 0x00FF00);  // pure green
  ImageRef luminance(colour->ConvertToGray());
  EXPECT_EQ(luminance->GetPixel(0, 0) & 0xFF, 255u);
  EXPECT_EQ(luminance->GetPixel(1, 0) & 0xFF, 54u);
  EXPECT_EQ(luminance->GetPixel(2, 0) & 0xFF, 182u);
  ImageRef twoStep(colour->ConvertToBW(false));
  EXPECT_EQ(ToRows(twoStep.get()), Rows({".#."}));
}

TEST(Conversions, XorCloneAndCopy) {
  ImageRef gray(FromRows(8, {"0f", "5a"}));
  ImageRef x(gray->XorCopy(0xFF));
  EXPECT_EQ(ToRows(x.get()), Rows({"f0", "a5"}));
  EXPECT_EQ(ToRows(gray.get()), Rows({"0f", "5a"}));
  ImageRef bw(FromRows(1, {"#.##.#.##"}));
  bw->Xor(1);
  EXPECT_EQ(ToRows(bw.get()), Rows({".#..#.#.."}));
  ImageRef copy(static_cast<CIplImage*>(bw.get())->Copy({3, 0, 8, 1}));
  EXPECT_EQ(ToRows(copy.get()), Rows({".#.#."}));
}

TEST(Conversions, Zooms) {
  ImageRef gray(FromRows(8, {"0088", "0088", "ffcc", "ffcc"}));
  ImageRef half(gray->Zoom(50, 0));
  EXPECT_EQ(ToRows(half.get()), Rows({"08", "fc"}));
  ImageRef average(gray->Zoom(50, 2));
  EXPECT_EQ(ToRows(average.get()), Rows({"08", "fc"}));
  ImageRef same(gray->Zoom(100, 1));
  EXPECT_EQ(ToRows(same.get()), ToRows(gray.get()));
  ImageRef narrow(FromRows(8, {"05"}));
  ImageRef doubled(narrow->Zoom(200, 0));
  EXPECT_EQ(ToRows(doubled.get()), Rows({"0055", "0055"}));
  ImageRef area(gray->Zoom(Rect{2, 0, 4, 4}, 50, 0));
  EXPECT_EQ(ToRows(area.get()), Rows({"8", "c"}));
  ImageRef edge(FromRows(8, {"0f"}));
  ImageRef linear(edge->Zoom(200, 1));
  const Rows l = ToRows(linear.get());
  EXPECT_EQ(l[0].front(), '0');
  EXPECT_EQ(l[0].back(), 'f');
  EXPECT_LT(l[0][1], l[0][2]);

  void* pixels = nullptr;
  ImageRef page(new CIplImage(1, 2550, 3300, &pixels));
  ImageRef p50(page->Zoom(50, 0));
  EXPECT_EQ(p50->GetWidth(), 1275);
  EXPECT_EQ(p50->GetHeight(), 1650);
  ImageRef p33(page->Zoom(33.3f, 0));
  EXPECT_EQ(p33->GetWidth(), 849);
  EXPECT_EQ(p33->GetHeight(), 1098);
  // Bilevel reduced by area: white wins a tie.
  ImageRef bw(FromRows(1, {"#.##", "..##"}));
  ImageRef reduced(bw->Zoom(50, 2));
  EXPECT_EQ(ToRows(reduced.get()), Rows({".#"}));
}

TEST(Conversions, RotateGrowsTheCanvas) {
  ImageRef gray(FromRows(8, {"123", "456"}));
  ImageRef r90(gray->Rotate(90));
  EXPECT_EQ(r90->GetWidth(), 2);
  EXPECT_EQ(r90->GetHeight(), 3);
  EXPECT_EQ(ToRows(r90.get()), Rows({"41", "52", "63"}));
  ImageRef r0(gray->Rotate(0));
  EXPECT_EQ(ToRows(r0.get()), ToRows(gray.get()));
  ImageRef square(FromRows(8, {"5555", "5555", "5555", "5555"}));
  ImageRef r45(square->Rotate(45));
  EXPECT_EQ(r45->GetWidth(), 6);
  // The corner is background, the value of pixel (3, 3).
  EXPECT_EQ(r45->GetPixel(0, 0) & 0xFF, 0x55u);
}

TEST(Conversions, ErodeShrinksWhite) {
  ImageRef bw(FromRows(1, {".......", ".......", "...#...", ".......", "......."}));
  ImageRef eroded(bw->Erode());
  EXPECT_EQ(ToRows(eroded.get()),
            Rows({".......", "..###..", "..###..", "..###..", "......."}));
  ImageRef gray(FromRows(8, {"fff", "f0f", "fff"}));
  ImageRef grayEroded(gray->Erode());
  EXPECT_EQ(ToRows(grayEroded.get()), Rows({"000", "000", "000"}));
  ImageRef wrong(MakeImage(8, 2, 2, 0));
  bw->Erode(wrong.get());  // refused with a message, nothing written
  EXPECT_EQ(wrong->GetPixel(0, 0), 0u);
}

TEST(Conversions, HistogramAndMapColors) {
  ImageRef gray(FromRows(8, {"0f", "ff"}));
  auto cube = gray->GetColorHistogram();
  EXPECT_EQ((*cube)[0][0][0], 1);
  EXPECT_EQ((*cube)[31][31][31], 3);
  ImageRef colour(MakeImage(24, 1, 1, 0));
  colour->SetPixel(0, 0, 0x0000FF);  // red
  ColorCube map = MakeColorCube();
  map[31][0][0] = 0x00FF00;  // red -> green (cube values are 0xRRGGBB)
  colour->MapColors(map);
  EXPECT_EQ(colour->GetPixel(0, 0), 0x00FF00u);
}

TEST(Conversions, LargeZoomsAreDeferred) {
  void* pixels = nullptr;
  ImageRef page(new CIplImage(24, 2550, 3300, &pixels));
  ImageRef big(page->Zoom(400, 1));
  EXPECT_NE(dynamic_cast<CDeferredZoomIplImage*>(big.get()), nullptr);
  EXPECT_EQ(big->GetWidth(), 10200);
}

}  // namespace
}  // namespace ZNDImage

namespace ZNDImage {
namespace {

// Area averaging of a bilevel page, against its plain definition: a pixel
// is white when at least half its source box is white.  Small and strong
// reductions take the two ways the sums are formed.
TEST(Resampling, BilevelAreaAveragingMatchesItsDefinition) {
  std::mt19937 rng(17);
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{300, 700, 37, 55}, {2550, 330, 773, 100}, {257, 600, 3, 2}, {64, 64, 64, 64}};
  for (const Case& c : cases) {
    KitImage src;
    src.width = c.sw;
    src.height = c.sh;
    src.bitsPerPixel = 1;
    src.widthStep = AlignedRowBytes(c.sw, 1);
    std::vector<uint8_t> in(src.widthStep * c.sh);
    for (auto& b : in) b = static_cast<uint8_t>(rng());
    src.data = in.data();
    KitImage dst = src;
    dst.width = c.dw;
    dst.height = c.dh;
    dst.widthStep = AlignedRowBytes(c.dw, 1);
    std::vector<uint8_t> out(dst.widthStep * c.dh);
    dst.data = out.data();
    Resample(src, {0, 0, c.sw, c.sh}, dst, {0, 0, c.dw, c.dh}, {0, 0, c.dw, c.dh},
             ResampleMethod::Area);
    auto bit = [](const KitImage& k, int x, int y) { return (k.Row(y)[x >> 3] >> (7 - (x & 7))) & 1; };
    for (int j = 0; j < c.dh; ++j) {
      for (int i = 0; i < c.dw; ++i) {
        const int x0 = i * c.sw / c.dw, x1 = std::max(x0 + 1, (i + 1) * c.sw / c.dw);
        const int y0 = j * c.sh / c.dh, y1 = std::max(y0 + 1, (j + 1) * c.sh / c.dh);
        int white = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) white += bit(src, x, y);
        ASSERT_EQ(bit(dst, i, j), 2 * white >= (x1 - x0) * (y1 - y0) ? 1 : 0)
            << c.sw << "x" << c.sh << " at " << i << "," << j;
      }
    }
  }
}

// The grey area reduction of a bilevel page in vector code gives the bytes
// of the plain code, over box widths from one column to past the eight the
// vector code takes, bands tall enough to pass its 256 pixels a box, boxes
// starting anywhere in a byte, and rows left over after its sixteen boxes
// at a time; computed in bands as a zoom does, over a page of text-like
// runs on white with fully white rows between.
TEST(Resampling, BilevelGreyReductionInVectorCodeGivesThePlainBytes) {
  std::mt19937 rng(23);
  struct Case {
    int sw, sh, dw, dh;  // the source box's size and the destination's
    int left, top;       // the source box's place in a source a little larger
  } cases[] = {
      {1775, 1172, 568, 376, 0, 0},   // 32 %: boxes of three and four columns
      {2550, 3300, 821, 1063, 5, 3},  // a page fitted, boxes starting mid-byte
      {300, 90, 299, 89, 1, 0},       // boxes of one and two columns
      {257, 300, 37, 41, 7, 2},       // about seven columns, rows left after sixteen boxes
      {640, 480, 80, 60, 0, 0},       // eight by eight: the most one vector box holds
      {900, 300, 100, 30, 3, 1},      // nine columns: past the vector boxes
      {200, 1400, 50, 20, 2, 5},      // four columns, 70 rows: past 256 pixels a box
      {17, 5, 1, 1, 0, 0},            // one box of the whole
  };
  for (const Case& c : cases) {
    KitImage src;
    src.width = c.left + c.sw + 9;
    src.height = c.top + c.sh + 2;
    src.bitsPerPixel = 1;
    src.widthStep = AlignedRowBytes(src.width, 1);
    std::vector<uint8_t> in(src.widthStep * static_cast<std::size_t>(src.height), 0xFF);
    for (int y = 0; y < src.height; ++y) {
      if (y % 11 > 6) continue;  // white between the lines
      uint8_t* row = in.data() + src.widthStep * static_cast<std::size_t>(y);
      for (std::size_t b = 0; b < src.widthStep; ++b)
        if (rng() % 2 != 0) row[b] = static_cast<uint8_t>(rng() | rng());  // ink, mostly white
    }
    src.data = in.data();
    KitImage dst;
    dst.width = c.dw + 3;
    dst.height = c.dh;
    dst.bitsPerPixel = 8;
    dst.widthStep = AlignedRowBytes(dst.width, 8);
    const Rect box{c.left, c.top, c.left + c.sw, c.top + c.sh}, to{1, 0, 1 + c.dw, c.dh};
    auto zoomed = [&](ZoomCode code) {
      std::vector<uint8_t> out(dst.widthStep * static_cast<std::size_t>(dst.height), 0x5A);
      KitImage into = dst;
      into.data = out.data();
      const BilevelGrayZoom zoom(src, box, into, to, to, ResampleMethod::Area, code);
      for (int top = 0; top < c.dh; top += 7) zoom.Rows(src, into, top, top + 7);
      return out;
    };
    const std::vector<uint8_t> plain = zoomed(ZoomCode::Plain), vector = zoomed(ZoomCode::Vector);
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) {
        const std::size_t at =
            dst.widthStep * static_cast<std::size_t>(y) + static_cast<std::size_t>(x);
        ASSERT_EQ(vector[at], plain[at])
            << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace ZNDImage
