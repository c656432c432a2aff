// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/namedcolors.h"

#include <gtest/gtest.h>

namespace ZNDImage {
namespace {

// Pins what ColorFromName returns: red in the low byte, names matched whatever their case, white
// for grey, lightgray or a name with a leading space, and #FFF read as 000FFF, which gives
// 0xFF0F00.
TEST(NamedColors, NamesAndNumbers) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"Red", 0x0000FF},     {"RED", 0x0000FF},    {"red", 0x0000FF},
      {"#FF0000", 0x0000FF}, {"LightGrey", 0xD3D3D3}, {"lightgray", 0xFFFFFF},
      {"grey", 0xFFFFFF},    {"#FFF", 0xFF0F00},   {"#", 0},
      {" red", 0xFFFFFF},    {"Green", 0x008000},  {"", 0xFFFFFF},
      {"#zz", 0},            {"#1FF0000FF", 0xFF0000}, {"AliceBlue", 0xFFF8F0},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorFromName(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace ZNDImage
