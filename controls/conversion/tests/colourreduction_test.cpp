// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/colourreduction.h"

#include <gtest/gtest.h>

#include <vector>

namespace transmuto {
namespace {

// A page of width x rows whose pixels come from fill(x, y) as blue, green,
// red (24-bit) or a grey level (8-bit).
struct TestPage {
  // page.rows points into this vector's buffer. Moving a TestPage keeps the two together, but the
  // page of a copy would still point at the original's bytes.
  std::vector<uint8_t> rows;
  DibPage page;
};

TestPage MakePage(int width, int rows, int bits,
                  const std::function<std::vector<uint8_t>(int, int)>& fill) {
  TestPage t;
  t.page.header.width = width;
  // A negative height marks the rows as top-down, so row y in memory is row y of the picture.
  t.page.header.height = -rows;
  t.page.header.bitCount = static_cast<uint16_t>(bits);
  const std::size_t stride = DibStride(width, bits);
  // Zero filling gives the padding at the end of each row a known value.
  t.rows.assign(stride * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const auto px = fill(x, y);
      // The byte offset is x times whole bytes per pixel, so fill only works for 8 and 24 bits:
      // pixel 30 of a 24-bit row starts at byte 90. At 1 bit every pixel would land on byte 0.
      for (std::size_t i = 0; i < px.size(); ++i) t.rows[stride * y + x * (bits / 8) + i] = px[i];
    }
  // Set only after the vector has its final size, since assign may move the buffer.
  t.page.rows = t.rows.data();
  t.page.rowBytes = t.rows.size();
  return t;
}

// The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. The page must be
// top-down.
int Bit(const DibPage& page, int x, int y) {
  const uint8_t* row = page.rows + page.Stride() * static_cast<std::size_t>(y);
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

int ZeroRandom() { return 0; }  // every sample lands on pixel (0, 0)

constexpr uint32_t kAll = kAcceptBilevel | kAcceptGrey | kAcceptColour;

TEST(ColourReduction, ABlackAndWhitePageBecomesBilevelEitherWay) {
  auto t = MakePage(40, 10, 24, [](int x, int) {
    const uint8_t v = x % 3 ? 255 : 0;
    return std::vector<uint8_t>{v, v, v};
  });
  // No pixel is grey or coloured, so sampling and the full scan have to agree whichever pixels are
  // sampled.
  for (bool thorough : {false, true}) {
    const ReducedPage r = ReduceColours(t.page, kAll, thorough);
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(r.page.header.bitCount, 1);
    // 40 pixels need 5 bytes, padded to a multiple of 4.
    EXPECT_EQ(r.page.Stride(), 8u);
    EXPECT_EQ(r.page.header.height, -10);
    ASSERT_EQ(r.page.palette.size(), 2u);
    // Entry 0 is black and entry 1 white, so a set bit means a white pixel in the checks below.
    EXPECT_EQ(r.page.palette[0].red, 0);
    EXPECT_EQ(r.page.palette[1].red, 255);
    EXPECT_TRUE(r.page.Valid());
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Bit(r.page, x, 3), x % 3 ? 1 : 0) << x;
  }
}

TEST(ColourReduction, AGreyPixelThatSamplingMissesIsFoundByTheThoroughScan) {
  auto t = MakePage(50, 20, 24, [](int x, int y) {
    // Row 12 is otherwise black. The two grey levels, 100 and 200, lie on either side of the
    // threshold 153, so the bilevel result must tell them apart.
    if (x == 30 && y == 12) return std::vector<uint8_t>{100, 100, 100};
    if (x == 31 && y == 12) return std::vector<uint8_t>{200, 200, 200};
    const uint8_t v = y % 2 ? 255 : 0;
    return std::vector<uint8_t>{v, v, v};
  });
  // Fast: only (0, 0) is sampled, so the page is taken for black and white.
  ReducedPage fast = ReduceColours(t.page, kAll, false, ZeroRandom);
  EXPECT_EQ(fast.page.header.bitCount, 1);
  EXPECT_EQ(Bit(fast.page, 30, 12), 1);  // its first byte is not 0
  // Thorough, grey accepted: 8-bit grey of the first bytes.
  ReducedPage grey = ReduceColours(t.page, kAll, true, ZeroRandom);
  ASSERT_EQ(grey.page.header.bitCount, 8);
  EXPECT_EQ(grey.page.palette.size(), 256u);
  // The grey palette maps each index to itself, so a stored byte is its own grey level.
  EXPECT_EQ(grey.page.palette[77].green, 77);
  EXPECT_EQ(grey.page.rows[grey.page.Stride() * 12 + 30], 100);
  // Thorough, bilevel only: white above 153.
  ReducedPage bilevel = ReduceColours(t.page, kAcceptBilevel, true, ZeroRandom);
  ASSERT_EQ(bilevel.page.header.bitCount, 1);
  EXPECT_EQ(Bit(bilevel.page, 30, 12), 0);
  EXPECT_EQ(Bit(bilevel.page, 31, 12), 1);
}

TEST(ColourReduction, PureRedGreenAndBlueWeighTheirOwnChannel) {
  // The arguments run blue, green, red, the order of the bytes in a row.
  EXPECT_EQ(Luminance(0, 0, 255), 54);   // red
  EXPECT_EQ(Luminance(0, 255, 0), 182);  // green
  EXPECT_EQ(Luminance(255, 0, 0), 18);   // blue
  auto t = MakePage(3, 1, 24, [](int x, int) {
    if (x == 0) return std::vector<uint8_t>{0, 0, 255};
    if (x == 1) return std::vector<uint8_t>{0, 255, 0};
    return std::vector<uint8_t>{255, 0, 0};
  });
  // Colour is not among the accepted kinds, so the page has to come down to grey.
  const ReducedPage grey = ReduceColours(t.page, kAcceptBilevel | kAcceptGrey, false);
  ASSERT_EQ(grey.page.header.bitCount, 8);
  EXPECT_EQ(grey.page.rows[0], 54);
  EXPECT_EQ(grey.page.rows[1], 182);
  EXPECT_EQ(grey.page.rows[2], 18);
  const ReducedPage bilevel = ReduceColours(t.page, kAcceptBilevel, false);
  ASSERT_EQ(bilevel.page.header.bitCount, 1);
  // The luminances 54 and 18 are not above 153 and give black; 182 is above it and gives white.
  EXPECT_EQ(Bit(bilevel.page, 0, 0), 0);  // red is dark: black
  EXPECT_EQ(Bit(bilevel.page, 1, 0), 1);  // green is light: white
  EXPECT_EQ(Bit(bilevel.page, 2, 0), 0);
}

TEST(ColourReduction, WhatEachTargetGets) {
  auto photo = MakePage(64, 64, 24, [](int x, int y) {
    return std::vector<uint8_t>{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                static_cast<uint8_t>(x + y)};
  });
  auto greyPhoto = MakePage(64, 8, 8, [](int x, int) {
    return std::vector<uint8_t>{static_cast<uint8_t>(x * 4)};
  });
  // MakePage cannot place 1-bit pixels, so the page is built with 8 bits, all zero, and
  // relabelled. Its buffer is then larger than 1-bit rows need.
  auto bilevelPage = MakePage(16, 2, 8, [](int, int) { return std::vector<uint8_t>{0}; });
  bilevelPage.page.header.bitCount = 1;
  struct Case {
    const char* what;
    // A reference, so the pages above must outlive the table.
    const DibPage& page;
    uint32_t kinds;
    int bits;
  } cases[] = {
      {"colour to a target taking colour (0x8006 gives 6)", photo.page, 6, 24},
      {"colour to a target taking grey", photo.page, kAcceptBilevel | kAcceptGrey, 8},
      {"colour to a bilevel target", photo.page, kAcceptBilevel, 1},
      {"full grey to a grey target", greyPhoto.page, kAcceptGrey, 8},
      {"full grey to a bilevel target", greyPhoto.page, kAcceptBilevel, 1},
      {"full grey to a colour target without grey", greyPhoto.page, kAcceptBilevel | kAcceptColour, 24},
      {"1-bit pages stay", bilevelPage.page, kAll, 1},
  };
  for (const Case& c : cases) {
    const ReducedPage r = ReduceColours(c.page, c.kinds, true);
    EXPECT_EQ(r.page.header.bitCount, c.bits) << c.what;
    EXPECT_TRUE(r.page.Valid()) << c.what;
  }
  // Luminance pages of a photograph, and its bilevel form by the same weights.
  const ReducedPage g = ReduceColours(photo.page, kAcceptGrey, false);
  // Pixel (7, 5) holds blue 28, green 20 and red 12; the same pixel is looked up in both reduced
  // pages.
  const uint8_t* px = photo.page.rows + photo.page.Stride() * 5 + 3 * 7;
  EXPECT_EQ(g.page.rows[g.page.Stride() * 5 + 7], Luminance(px[0], px[1], px[2]));
  const ReducedPage b = ReduceColours(photo.page, kAcceptBilevel, false);
  EXPECT_EQ(Bit(b.page, 7, 5), Luminance(px[0], px[1], px[2]) > 153 ? 1 : 0);
}

}  // namespace
}  // namespace transmuto
