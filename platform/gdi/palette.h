// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_PALETTE_H
#define PLATFORM_GDI_PALETTE_H

// The program's numbered colours, the one table of them: 0-15 the sixteen
// standard colours, 16-24 the program's own (the highlighter colours);
// settings, underline codes and highlights keep a colour by its number.

#include <cstdint>

#include "platform/gdi/geometry.h"

namespace zt::gdi {

inline constexpr int32_t kNumberedColours = 25;

// The colour (0x00BBGGRR) of a number; white for a number outside the
// table.
Colour ColourOfNumber(int32_t number);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PALETTE_H
