// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/rasterops.h"

#include <gtest/gtest.h>

#include <random>

namespace zt::gdi {
namespace {

// The truth table read bit by bit: the definition the loops must meet.
uint8_t Reference(uint8_t table, uint8_t p, uint8_t s, uint8_t d) {
  uint8_t r = 0;
  for (int bit = 0; bit < 8; ++bit) {
    // The three input bits form the number of a table bit, with p worth 4, s worth 2 and d worth
    // 1. For table 0xCC bits 2, 3, 6 and 7 are set, exactly those where s is 1, so the result is
    // s.
    const int index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint8_t>(((table >> index) & 1) << bit);
  }
  return r;
}

TEST(RasterOps, EveryOperationMeetsItsTruthTable) {
  // The fixed seed makes a failure repeatable. Each of the 200 triples tests eight bit positions
  // at once, 1600 combinations for the eight entries of a table.
  std::mt19937 random(7);
  for (int table = 0; table < 256; ++table) {
    for (int i = 0; i < 200; ++i) {
      const auto p = static_cast<uint8_t>(random()), s = static_cast<uint8_t>(random()),
                 d = static_cast<uint8_t>(random());
      ASSERT_EQ(RopByte(static_cast<uint8_t>(table), p, s, d),
                Reference(static_cast<uint8_t>(table), p, s, d))
          << "table " << table;
    }
  }
}

TEST(RasterOps, WhatAnOperationReads) {
  // The brush is not among the answers: kPatCopy, which uses only the brush, reads neither bitmap.
  struct Case {
    uint32_t rop;
    bool source, destination;
  } cases[] = {
      {kSrcCopy, true, false},  {kNotSrcCopy, true, false},     {kSrcAnd, true, true},
      {kPatCopy, false, false}, {kDstInvert, false, true},     {kMergeCopy, true, false},
      {kNotBrushXorSource, true, false}, {kDestOrBrushAndNotSource, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RopUsesSource(c.rop), c.source) << std::hex << c.rop;
    EXPECT_EQ(RopUsesDestination(c.rop), c.destination) << std::hex << c.rop;
  }
}

// The page colours: black source pixels take the fore colour, white ones
// the back colour, in one pass for complements and in two otherwise.
TEST(RasterOps, ColourPairPassesGiveForeOnBlackAndBackOnWhite) {
  Bitmap source(2, 1);
  source.SetPixel(0, 0, kBlack);
  source.SetPixel(1, 0, kWhite);
  const Colour yellow = Rgb(255, 255, 0), blue = Rgb(0, 0, 255);

  Bitmap inverse(2, 1);
  // With a black brush, brush XOR source is the source itself, and the NOT then inverts it.
  ApplyRop(inverse, inverse.Bounds(), &source, {0, 0}, kNotBrushXorSource, kBlack);
  EXPECT_EQ(inverse.Pixel(0, 0), kWhite);  // fore white, back black
  EXPECT_EQ(inverse.Pixel(1, 0), kBlack);

  Bitmap twoPass(2, 1);
  // Source AND brush: the black pixel stays black and the white one becomes yellow.
  ApplyRop(twoPass, twoPass.Bounds(), &source, {0, 0}, kMergeCopy, yellow);
  // The second pass ORs blue in where the source is black and leaves the yellow pixel alone. It
  // reads what the first pass wrote, so the two cannot change places.
  ApplyRop(twoPass, twoPass.Bounds(), &source, {0, 0}, kDestOrBrushAndNotSource, blue);
  EXPECT_EQ(twoPass.Pixel(0, 0), blue);
  EXPECT_EQ(twoPass.Pixel(1, 0), yellow);
}

TEST(RasterOps, CopiesAreClippedToBothBitmaps) {
  Bitmap source(4, 4);
  source.Fill(kBlack);
  Bitmap target(4, 4);
  // Half the area lies left of the target, a quarter of the source below it.
  ApplyRop(target, {-2, 1, 2, 5}, &source, {0, 1}, kSrcCopy, 0);
  // The source offset moves along with the cut: target (0, 1) takes source (2, 1). Columns 0 and 1
  // of rows 1 to 3 are written, and the rest keeps the white of a new bitmap.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(target.Pixel(x, y), (x < 2 && y >= 1) ? kBlack : kWhite) << x << "," << y;

  Bitmap small(2, 2);
  ApplyRop(small, small.Bounds(), &source, {3, 3}, kSrcCopy, 0);  // one source pixel left
  EXPECT_EQ(small.Pixel(0, 0), kBlack);
  EXPECT_EQ(small.Pixel(1, 1), kWhite);
}

TEST(RasterOps, FillInvertAndStretch) {
  Bitmap b(4, 4);
  // The right and bottom edges are excluded, so this fills 1 and 2 in each direction and not (3,
  // 3).
  FillRect(b, {1, 1, 3, 3}, Rgb(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 1), Rgb(10, 20, 30));
  EXPECT_EQ(b.Pixel(3, 3), kWhite);
  // Overlaps the filled square only at (1, 1), where 10, 20, 30 turn into 245, 235, 225.
  InvertRect(b, {0, 0, 2, 2});
  EXPECT_EQ(b.Pixel(0, 0), kBlack);
  EXPECT_EQ(b.Pixel(1, 1), Rgb(245, 235, 225));

  Bitmap source(2, 1);
  source.SetPixel(0, 0, kBlack);
  Bitmap wide(4, 2);
  // Each source pixel becomes a 2 x 2 block, so columns 0 and 1 are black and 2 and 3 white.
  StretchCopy(wide, wide.Bounds(), source, source.Bounds());
  EXPECT_EQ(wide.Pixel(1, 1), kBlack);
  EXPECT_EQ(wide.Pixel(2, 0), kWhite);
  const Rect clip{0, 0, 1, 1};
  Bitmap clipped(4, 2);
  // The clip limits which pixels are written but does not change the scale: (1, 0) would be black
  // without it.
  StretchCopy(clipped, clipped.Bounds(), source, source.Bounds(), &clip);
  EXPECT_EQ(clipped.Pixel(0, 0), kBlack);
  EXPECT_EQ(clipped.Pixel(1, 0), kWhite);
}

TEST(Bitmaps, ReducedDepthsKeepOnlyTheirColours) {
  Bitmap one(2, 1, 1);
  one.SetPixel(0, 0, Rgb(200, 200, 200));
  one.SetPixel(1, 0, Rgb(255, 0, 0));
  // SetPixel takes any colour; only this call brings the pixels down to what the depth can hold.
  // At one bit the light grey turns white and pure red black.
  one.ReduceToDepth();
  EXPECT_EQ(one.Pixel(0, 0), kWhite);
  EXPECT_EQ(one.Pixel(1, 0), kBlack);
  Bitmap eight(1, 1, 8);
  eight.SetPixel(0, 0, Rgb(0, 255, 0));
  eight.ReduceToDepth();
  EXPECT_EQ(eight.Pixel(0, 0), Rgb(149, 149, 149));
  EXPECT_EQ(Bitmap(1, 1).Pixel(5, 5), kBlack);  // outside
}

}  // namespace
}  // namespace zt::gdi
