// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/metafile.h"

#include <gtest/gtest.h>

#include "platform/testing/metafiles.h"

namespace zt::gdi {
namespace {

// Draws small rectangle metafiles made in memory and checks the resulting size, one pixel and the
// scaling, then checks that other input yields no picture.
TEST(WindowsMetafiles, ARectangleIsDrawnAtItsSize) {
  const std::string red = zt::testing::RectangleMetafile(200, 100, 0x0000FF);
  ASSERT_TRUE(IsWindowsMetafile(red));
  const auto picture = DrawWindowsMetafile(red, 4096);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 200);
  EXPECT_EQ(picture->height, 100);
  ASSERT_EQ(picture->pixels.size(), 200u * 100u);
  // Index 50 * 200 + 100 is row 50, column 100, the middle. The colour went in with red in its low
  // byte and comes out as ARGB.
  EXPECT_EQ(picture->pixels[50 * 200 + 100], 0xFFFF0000u);  // opaque red inside
  // A large picture comes down to the longest side asked for.
  const auto small = DrawWindowsMetafile(red, 50);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 50);
  EXPECT_EQ(small->height, 25);
}

TEST(WindowsMetafiles, OtherBytesAreRefused) {
  const std::string whole = zt::testing::RectangleMetafile(20, 10, 0x00FF00);
  // The last entry is a valid metafile cut off after 30 bytes.
  for (const std::string& bytes : {std::string(), std::string("\x89PNG\r\n\x1a\n", 8),
                                   std::string(64, '\0'), whole.substr(0, 30)}) {
    EXPECT_FALSE(DrawWindowsMetafile(bytes, 4096)) << bytes.size();
  }
  EXPECT_FALSE(DrawWindowsMetafile(whole, 0));
}

}  // namespace
}  // namespace zt::gdi
