// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/packing.h"

#include <algorithm>

namespace app {

int32_t PackedTopLeft::Pack(int32_t top, int32_t left) {
  top = std::clamp(top, 0, kMaxTop);
  left = std::clamp(left, 0, kMaxLeft);
  return top * 32768 + left;
}

int32_t PackedTopLeft::Top(int32_t packed) { return packed / 32768; }

int32_t PackedTopLeft::Left(int32_t packed) { return packed & 32767; }

int32_t PackedHeightWidth::Pack(int32_t height, int32_t width) {
  height = std::clamp(height, 0, kMaxHeight);
  width = std::clamp(width, kMinWidth, kMaxWidth);
  return height * 32768 + width;
}

int32_t PackedHeightWidth::Width(int32_t packed) {
  const int32_t low = packed & 32767;
  return low > 16384 ? low - 32768 : low;
}

int32_t PackedHeightWidth::Height(int32_t packed) {
  // Taking the signed width off first gives back the packed height; a
  // plain division would read one less whenever the width is negative.
  // 64-bit: a value near the bottom of the range must not overflow.
  return static_cast<int32_t>((static_cast<int64_t>(packed) - Width(packed)) / 32768);
}

}  // namespace app
