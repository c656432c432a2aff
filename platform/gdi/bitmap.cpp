// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

namespace zt::gdi {

// Stores four bytes for each pixel whatever the stated depth, which stays a mere number until
// ReduceToDepth applies it. Fill and FillAround pass the bitmap's own buffer to the free functions
// FillPixels and FillPixelsAround, which work on any buffer of this layout and do the clipping.
// Pixel, SetPixel and Copy check their bounds themselves.
Bitmap::Bitmap(int width, int height, int bitsPerPixel)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bitsPerPixel_(bitsPerPixel) {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0xFF);
}

Colour Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  const uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 4;
  return Rgb(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 4;
  p[0] = static_cast<uint8_t>(BlueOf(colour));
  p[1] = static_cast<uint8_t>(GreenOf(colour));
  p[2] = static_cast<uint8_t>(RedOf(colour));
  p[3] = 0xFF;
}

void Bitmap::Fill(Colour colour) {
  if (IsEmpty()) return;
  FillPixels(Pixels(), Stride(), width_, height_, Bounds(), colour);
}

void Bitmap::FillAround(const Rect& area, Colour colour) {
  FillPixelsAround(Pixels(), Stride(), width_, height_, area, colour);
}

void FillPixels(uint8_t* pixels, std::size_t stride, int width, int height, const Rect& area,
                Colour colour) {
  // Clipping comes before any pointer is formed, so the arithmetic below stays inside the buffer
  // for an area that sticks out.
  const Rect a = area.Intersect({0, 0, width, height});
  if (a.IsEmpty()) return;
  const uint8_t pixel[4] = {static_cast<uint8_t>(BlueOf(colour)), static_cast<uint8_t>(GreenOf(colour)),
                            static_cast<uint8_t>(RedOf(colour)), 0xFF};
  // One row made, the others copied from it.
  uint8_t* first = pixels + static_cast<std::size_t>(a.top) * stride + 4 * static_cast<std::size_t>(a.left);
  for (int x = 0; x < a.Width(); ++x) std::memcpy(first + 4 * static_cast<std::size_t>(x), pixel, 4);
  // Rows are stepped by stride, which may be more than width * 4 in a buffer owned elsewhere;
  // bytes outside the area stay as they are.
  for (int y = a.top + 1; y < a.bottom; ++y)
    std::memcpy(first + static_cast<std::size_t>(y - a.top) * stride, first, 4 * static_cast<std::size_t>(a.Width()));
}

void FillPixelsAround(uint8_t* pixels, std::size_t stride, int width, int height, const Rect& area,
                      Colour colour) {
  const Rect all{0, 0, width, height};
  const Rect a = area.Intersect(all);
  if (a.IsEmpty()) {
    FillPixels(pixels, stride, width, height, all, colour);
    return;
  }
  // Four strips without overlap: full width above and below, the sides only between a.top and
  // a.bottom. In a 10 by 10 buffer, area {2, 3, 6, 8} gives {0, 0, 10, 3}, {0, 3, 2, 8}, {6, 3,
  // 10, 8} and {0, 8, 10, 10}. Where the area touches an edge, the strip is empty and FillPixels
  // skips it.
  FillPixels(pixels, stride, width, height, {0, 0, width, a.top}, colour);
  FillPixels(pixels, stride, width, height, {0, a.top, a.left, a.bottom}, colour);
  FillPixels(pixels, stride, width, height, {a.right, a.top, width, a.bottom}, colour);
  FillPixels(pixels, stride, width, height, {0, a.bottom, width, height}, colour);
}

Bitmap Bitmap::Copy(const Rect& area) const {
  const Rect a = area.Intersect(Bounds());
  Bitmap out(a.Width(), a.Height(), bitsPerPixel_);
  for (int y = 0; y < out.height_; ++y) {
    std::memcpy(out.Row(y), Row(a.top + y) + static_cast<std::size_t>(a.left) * 4, out.Stride());
  }
  return out;
}

void Bitmap::ReduceToDepth() {
  if (bitsPerPixel_ != 1 && bitsPerPixel_ != 8) return;
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    // Luminance weights of the video standard, in 1/256.
    const int grey = (pixels_[i] * 29 + pixels_[i + 1] * 150 + pixels_[i + 2] * 77 + 128) >> 8;
    // The weights add up to 256, so grey stays within 0 to 255 and white remains 255. Pure red
    // gives (255 * 77 + 128) >> 8 = 77, which is black at 1 bit.
    const auto v = static_cast<uint8_t>(bitsPerPixel_ == 1 ? (grey >= 128 ? 255 : 0) : grey);
    pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = v;
  }
}

}  // namespace zt::gdi
