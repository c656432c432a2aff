// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_GEOMETRY_H
#define PLATFORM_GDI_GEOMETRY_H

// Points, sizes, rectangles and colours of the drawing layer.  Rectangles
// hold their left and top edges and leave out their right and bottom ones,
// as the device contexts the program was written for did.  Colours are
// 0x00BBGGRR: red in the low byte.

#include <algorithm>
#include <cstdint>

namespace zt::gdi {

using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

inline constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 255) | ((green & 255) << 8) | ((blue & 255) << 16));
}
inline constexpr int RedOf(Colour c) { return static_cast<int>(c & 255); }
inline constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 255); }
inline constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 255); }

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Every point of other lies in this (an empty other always does).
  bool Covers(const Rect& other) const {
    return other.IsEmpty() || (other.left >= left && other.top >= top &&
                               other.right <= right && other.bottom <= bottom);
  }
  Rect Offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Inflate(int32_t dx, int32_t dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  // The common part; an empty rectangle at the origin when there is none.
  Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    return r.IsEmpty() ? Rect{} : r;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  Rect Union(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  // Left <= right and top <= bottom.
  Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_GEOMETRY_H
