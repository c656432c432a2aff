// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/blankfinder.h"

#include <gtest/gtest.h>

namespace Notes {
namespace {

struct Canvas {
  PagePixels p;
  Canvas(int32_t w, int32_t h) {
    p.width = w;
    p.height = h;
    p.dark.assign(static_cast<std::size_t>(w * h), 0);
  }
  void Fill(int32_t l, int32_t t, int32_t r, int32_t b) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x) p.dark[static_cast<std::size_t>(y * p.width + x)] = 1;
  }
};

TEST(BlankFinderTest, FindsRulesAndLeavesTextBarsAndShortLines) {
  Canvas c(600, 400);
  c.Fill(20, 20, 60, 40);      // a letter-sized blot: too short
  c.Fill(100, 50, 299, 51);    // an answer line, 200 long
  c.Fill(100, 120, 173, 121);  // 74 long: too short
  c.Fill(100, 200, 400, 230);  // a filled bar
  // Typed underscores with one-pixel joins between them.
  for (int32_t x = 300; x < 420; x += 10) c.Fill(x, 300, x + 8, 301);
  const auto fields = FindBlankFields(c.p);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].left, 100);
  EXPECT_EQ(fields[0].top, 50);
  EXPECT_EQ(fields[0].bottom, 51);
  EXPECT_EQ(fields[0].right - fields[0].left, 200);
  EXPECT_EQ(fields[1].left, 300);
  EXPECT_EQ(fields[1].top, 300);
  EXPECT_EQ(fields[1].right, 419);
}

TEST(BlankFinderTest, ABoxGivesItsTwoEdges) {
  Canvas c(400, 300);
  c.Fill(50, 100, 250, 101);
  c.Fill(50, 160, 250, 161);
  c.Fill(50, 100, 51, 161);
  c.Fill(249, 100, 250, 161);
  const auto fields = FindBlankFields(c.p);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].top, 100);
  EXPECT_EQ(fields[1].top, 160);
}

TEST(BlankFinderTest, ShortOrEmptyPicturesFindNothing) {
  PagePixels p;
  EXPECT_TRUE(FindBlankFields(p).empty());
  p.width = 100;
  p.height = 100;
  p.dark.assign(10, 1);  // fewer pixels than the size says
  EXPECT_TRUE(FindBlankFields(p).empty());
}

}  // namespace
}  // namespace Notes
