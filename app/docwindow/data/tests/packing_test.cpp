// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/packing.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct TopLeftCase {
  int32_t top, left;
  int32_t packed;
  int32_t readTop, readLeft;
};

TEST(PackedTopLeft, PacksAndClampsEachPart) {
  const TopLeftCase cases[] = {
      {200, 150, 6553750, 200, 150},
      {0, 0, 0, 0, 0},
      // A left edge just off the page stays at the edge instead of
      // wrapping to the far side.
      {40, -8, 40 * 32768, 40, 0},
      {-12, 5, 5, 0, 5},
      {3, 40000, 3 * 32768 + 32767, 3, 32767},
      {70000, 1, 65535 * 32768 + 1, 65535, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left);
    const int32_t packed = PackedTopLeft::Pack(c.top, c.left);
    EXPECT_EQ(packed, c.packed);
    EXPECT_EQ(PackedTopLeft::Top(packed), c.readTop);
    EXPECT_EQ(PackedTopLeft::Left(packed), c.readLeft);
  }
}

struct HeightWidthCase {
  int32_t height, width;
  int32_t packed;
  int32_t readHeight, readWidth;
};

TEST(PackedHeightWidth, RoundTripsFixedAndAutomaticWidths) {
  const HeightWidthCase cases[] = {
      {100, 300, 3277100, 100, 300},
      // An automatic width keeps its height: every fixed/auto switch
      // would otherwise shrink the note by a pixel.
      {100, -300, 3276500, 100, -300},
      {60, -250, 60 * 32768 - 250, 60, -250},
      {0, -1, -1, 0, -1},
      {0, 0, 0, 0, 0},
      {1, -16383, 32768 - 16383, 1, -16383},
      {7, 16384, 7 * 32768 + 16384, 7, 16384},
      {7, 20000, 7 * 32768 + 16384, 7, 16384},
      {7, -20000, 7 * 32768 - 16383, 7, -16383},
      {-5, 10, 10, 0, 10},
      {65535, 16384, 65535 * 32768 + 16384, 65535, 16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << "," << c.width);
    const int32_t packed = PackedHeightWidth::Pack(c.height, c.width);
    EXPECT_EQ(packed, c.packed);
    EXPECT_EQ(PackedHeightWidth::Height(packed), c.readHeight);
    EXPECT_EQ(PackedHeightWidth::Width(packed), c.readWidth);
  }
  // Values as old pages stored them decode the same way.
  EXPECT_EQ(PackedHeightWidth::Height(std::numeric_limits<int32_t>::min()), -65536);
  EXPECT_TRUE(PackedHeightWidth::IsAutoWidth(3276500));
  EXPECT_FALSE(PackedHeightWidth::IsAutoWidth(3277100));
}

}  // namespace
}  // namespace app
