// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IMAGETYPES_H
#define CONTROLS_PAGEIMAGE_IMAGE_IMAGETYPES_H

// Plain records the image library exchanges: rectangles and points in image
// pixels, the colour cube, the bitmap header and pixel copies, the record
// handed to the page-file library, and the drawing target that stands where
// a device context stood.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZNDImage {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// 32 x 32 x 32 cells indexed by red / 8, green / 8, blue / 8.
using ColorCube = std::vector<std::vector<std::vector<int32_t>>>;
ColorCube MakeColorCube();

struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

// The bitmap header kept beside the pixels (the Windows layout, so that the
// BMP writer can store it as it is).
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows top-down
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

struct DibHeader {
  BitmapInfoHeader header;
  RgbQuad colors[256];
};

// A copy of an image's pixels with its header (what a DIB section held).
struct DibSection {
  DibHeader info;
  std::size_t stride = 0;
  std::vector<uint8_t> bits;  // rows in the header's order
};

enum DibPixelKind : int32_t { kDib1Bit = 0, kDibGray = 1, kDibColor = 2 };

// The record handed to the page-file library.  Exactly one of the release
// functions is set; ReleaseDibImage calls it and frees the record.
struct DibImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t heightCopy = 0;
  int32_t alignment = 4;
  int32_t rowBytes = 0;
  int32_t resolution = 300;
  int32_t kind = kDib1Bit;
  uint8_t* pixels = nullptr;  // rows top-down; colour as red, green, blue
  void (*releasePixels)(void* pixels) = nullptr;
  int32_t whiteIsZero = 0;
  void (*releasePixelsAndHeader)(void* pixels, void* header) = nullptr;
  void* header = nullptr;
};

void ReleaseDibImage(DibImage* record);

// Row bytes of a DibImage kind for a width and alignment (1, 2 or 4); 0 for
// any other kind or alignment.
int32_t DibRowBytes(int32_t kind, int32_t width, int32_t alignment);

// Where images draw: 32-bit pixels, bytes blue, green, red, unused (0xFF,
// which a grey copy writes there), rows top-down, owned by the caller.  brush is the pattern colour
// (0xRRGGBB) for raster operations that use one.
struct DrawTarget {
  uint8_t* pixels = nullptr;
  std::size_t stride = 0;
  int width = 0;
  int height = 0;
  uint32_t brush = 0;
};

// Raster operations of the drawing model.
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kSrcAnd = 0x008800C6;
inline constexpr uint32_t kSrcPaint = 0x00EE0086;
inline constexpr uint32_t kSrcInvert = 0x00660046;

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IMAGETYPES_H
