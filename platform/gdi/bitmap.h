// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_BITMAP_H
#define PLATFORM_GDI_BITMAP_H

// An off-screen bitmap: 32-bit pixels, bytes blue, green, red, unused, rows
// top-down (the layout the page image library draws into).  It stands for
// a bitmap of 1, 8, 24 or 32 bits per pixel: the pixels are always held in
// 32 bits, and ReduceToDepth maps them to what the stated depth can show
// (black and white, 256 greys), as a bitmap of that depth would have kept
// them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/geometry.h"

namespace zt::gdi {

class Bitmap {
 public:
  Bitmap() = default;
  // Filled with white.  Sides below 0 count as 0; a size the memory cannot
  // hold throws std::bad_alloc.
  Bitmap(int width, int height, int bitsPerPixel = 32);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  std::size_t Stride() const { return static_cast<std::size_t>(width_) * 4; }
  uint8_t* Pixels() { return pixels_.data(); }
  const uint8_t* Pixels() const { return pixels_.data(); }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * Stride();
  }

  // The colour of a pixel; black outside the bitmap.
  Colour Pixel(int x, int y) const;
  // Ignored outside the bitmap.
  void SetPixel(int x, int y, Colour colour);
  void Fill(Colour colour);
  // Fills the part of the bitmap that area leaves: what a picture drawn
  // over area will cover needs no colour first.
  void FillAround(const Rect& area, Colour colour);
  // A copy of a part (clipped to the bitmap), of the same depth.
  Bitmap Copy(const Rect& area) const;
  // Maps every pixel to the nearest colour the stated depth holds: black
  // or white for 1 bit, a grey for 8 bits; 24 and 32 bits are unchanged.
  void ReduceToDepth();

  bool operator==(const Bitmap&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 32;
  std::vector<uint8_t> pixels_;
};

// Pixels laid out as a bitmap's (32-bit, stride bytes a row, width by
// height) that another owns, such as a window's picture: a colour over
// area, or over all that area leaves (all of them when it misses them),
// each clipped to the pixels and written opaque.
void FillPixels(uint8_t* pixels, std::size_t stride, int width, int height, const Rect& area,
                Colour colour);
void FillPixelsAround(uint8_t* pixels, std::size_t stride, int width, int height, const Rect& area,
                      Colour colour);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_BITMAP_H
