// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_DIBPAGE_H
#define CONTROLS_CONVERSION_DIBPAGE_H

// A printed page as the virtual printer's receiver hands it on: a
// device-independent bitmap header, its palette and its pixel rows.
//
// The byte order of pixels is fixed here once for all code: a 24-bit pixel
// is blue, green, red (the bitmap order); 8-bit pixels are grey levels;
// 1-bit pixels are palette indexes, most significant bit first.  Rows are
// padded to a multiple of 4 bytes; a positive height means the last row
// comes first (bottom-up), a negative one top-down rows.
//
// A page that reaches an owner always satisfies: width 1..65535 (or 0 for
// an empty page), at most 65535 rows, 1, 8 or 24 bits per pixel, and at
// least Stride() x Rows() bytes of rows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace transmuto {

struct RgbQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 1;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 11811;  // 300 dots per inch
  int32_t yPelsPerMeter = 11811;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

inline constexpr int32_t kMaxPageSide = 65535;

// Bytes of one row of width pixels at bitCount bits, padded to 4.
std::size_t DibStride(int64_t width, int bitCount);

struct DibPage {
  BitmapInfoHeader header;
  std::vector<RgbQuad> palette;
  const uint8_t* rows = nullptr;  // not owned
  std::size_t rowBytes = 0;       // bytes available at rows

  uint32_t Rows() const;
  std::size_t Stride() const { return DibStride(header.width, header.bitCount); }
  bool BottomUp() const { return header.height > 0; }
  // The invariants above; why not in *error.
  bool Valid(std::string* error = nullptr) const;
};

// A bitmap file image ("BM", file header of 14 bytes, info header, palette,
// rows).  Every field is checked against the bytes: false, with the reason,
// for a header, palette or row offset that does not fit, a compressed or
// unsupported depth.  page.rows points into data.
bool ParseBitmapFile(const uint8_t* data, std::size_t size, DibPage& page, std::string* error);

// The bitmap file image of a page (what ParseBitmapFile reads).
std::string MakeBitmapFile(const DibPage& page);

// Resolution in dots per inch of pixels per metre, rounded as printers do.
int DotsPerInch(int32_t pixelsPerMetre);

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_DIBPAGE_H
