// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_PACKING_H
#define APP_DOCWINDOW_DATA_PACKING_H

// A page point and a note size packed into one 32-bit value, as the page
// marks store them.  Packing clamps each part to the range it can hold, so
// a point just left of the page edge never wraps to the far side and a
// huge value never spills into its neighbour.

#include <cstdint>

namespace app {

// top * 32768 + left, both in page-image pixels.
struct PackedTopLeft {
  static constexpr int32_t kMaxLeft = 32767;
  static constexpr int32_t kMaxTop = 65535;
  // top in 0..65535, left in 0..32767; parts outside are clamped.
  static int32_t Pack(int32_t top, int32_t left);
  // The value divided by 32768, truncated toward zero.
  static int32_t Top(int32_t packed);
  // The low 15 bits.
  static int32_t Left(int32_t packed);
};

// height * 32768 + width; a negative width marks automatic width and
// carries the last measured width as its magnitude.  -1 is "no stored
// size, automatic width"; a footnote stores 0.
struct PackedHeightWidth {
  static constexpr int32_t kNoSize = -1;
  static constexpr int32_t kMaxWidth = 16384;    // fixed width
  static constexpr int32_t kMinWidth = -16383;   // automatic width
  static constexpr int32_t kMaxHeight = 65535;
  // height in 0..65535, width in -16383..16384; parts outside are clamped.
  static int32_t Pack(int32_t height, int32_t width);
  // The height that was packed, also with an automatic width.
  static int32_t Height(int32_t packed);
  // The signed width: the low 15 bits, less 32768 when above 16384.
  static int32_t Width(int32_t packed);
  // True for an automatic width (negative).
  static bool IsAutoWidth(int32_t packed) { return Width(packed) < 0; }
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_PACKING_H
