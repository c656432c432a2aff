// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/palette.h"

namespace zt::gdi {

// Looks the number up in a constant table whose entry order is the numbering itself, so moving an
// entry would change the colour of numbers already kept.
Colour ColourOfNumber(int32_t number) {
  static constexpr Colour kColours[kNumberedColours] = {
      Rgb(0, 0, 0),       Rgb(0, 0, 128),     Rgb(0, 128, 0),     Rgb(0, 128, 128),
      Rgb(128, 0, 0),     Rgb(128, 0, 128),   Rgb(128, 128, 0),   Rgb(192, 192, 192),
      Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0),     Rgb(0, 255, 255),
      Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255),
      Rgb(255, 146, 134), Rgb(250, 160, 101), Rgb(156, 211, 188), Rgb(208, 208, 208),
      Rgb(150, 160, 170), Rgb(194, 182, 182), Rgb(255, 128, 0),   Rgb(127, 127, 255),
      Rgb(255, 127, 127)};
  // The number is signed, so both ends are checked: 24 gives the last entry, while -1 and 25 give
  // white.
  return number >= 0 && number < kNumberedColours ? kColours[number] : kWhite;
}

}  // namespace zt::gdi
