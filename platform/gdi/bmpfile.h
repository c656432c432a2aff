// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_BMPFILE_H
#define PLATFORM_GDI_BMPFILE_H

// The one writer of Windows bitmap files' headers: the 14-byte file header
// and the 40-byte info header in front of the palette (4 bytes an entry:
// blue, green, red, reserved) and the rows (bottom-up, each padded to 4
// bytes), which the caller appends in its own form.  All numbers are
// little-endian.
//
//   BmpHeader h{.width = w, .height = h, .bitCount = 24, .imageBytes = rows.size()};
//   std::string file = BmpHeaders(h);   // empty when it cannot be written
//   file += rows;

#include <cstdint>
#include <string>
#include <string_view>

namespace zt::gdi {

struct BmpHeader {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 24;
  uint64_t imageBytes = 0;  // the rows' bytes
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t paletteEntries = 0;  // follow the headers
  uint32_t colorsUsed = 0;      // the info header's count, as the format wants it
};

// Both headers; empty when the file would not fit the format's 32-bit
// sizes.
std::string BmpHeaders(const BmpHeader& header);

// A device-independent bitmap (info header, palette, bits) made a file by
// the file header in front; empty when its header does not fit its bytes.
std::string BmpFileOfDib(std::string_view dib);

void AppendLe16(std::string& out, uint16_t v);
void AppendLe32(std::string& out, uint32_t v);

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_BMPFILE_H
