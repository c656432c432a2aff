// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/bmpfile.h"

namespace zt::gdi {
namespace {

// Builds BMP headers in memory, either from separate field values or for a complete DIB, which is
// copied behind a new file header. Both ways share AppendFileHeader and the append helpers, which
// write low byte first whatever the machine's own byte order. Input whose sizes do not fit is
// answered with an empty string.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

// Does no bounds check: BmpFileOfDib makes sure of 40 bytes first, and its last read ends at byte
// 35. Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void AppendFileHeader(std::string& out, uint32_t fileBytes, uint32_t bitsOffset) {
  out += "BM";
  AppendLe32(out, fileBytes);
  AppendLe32(out, 0);
  AppendLe32(out, bitsOffset);
}

}  // namespace

void AppendLe16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void AppendLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string BmpHeaders(const BmpHeader& h) {
  // Where the pixels start, counted from the start of the file: 14 + 40 + 4 for each palette
  // entry, so 62 with two entries. The palette is counted here but not written; the result ends
  // after the 54 header bytes.
  const uint64_t offset = kFileHeaderBytes + kInfoHeaderBytes + uint64_t{h.paletteEntries} * 4;
  // The file's size has to fit a 32-bit header field; subtracting avoids adding first and
  // wrapping.
  if (h.imageBytes > UINT32_MAX - offset) return {};
  std::string out;
  out.reserve(kFileHeaderBytes + kInfoHeaderBytes);
  AppendFileHeader(out, static_cast<uint32_t>(offset + h.imageBytes), static_cast<uint32_t>(offset));
  AppendLe32(out, kInfoHeaderBytes);
  AppendLe32(out, static_cast<uint32_t>(h.width));
  AppendLe32(out, static_cast<uint32_t>(h.height));
  AppendLe16(out, 1);  // planes
  AppendLe16(out, h.bitCount);
  AppendLe32(out, 0);  // no compression
  AppendLe32(out, static_cast<uint32_t>(h.imageBytes));
  AppendLe32(out, static_cast<uint32_t>(h.xPelsPerMeter));
  AppendLe32(out, static_cast<uint32_t>(h.yPelsPerMeter));
  AppendLe32(out, h.colorsUsed);
  AppendLe32(out, 0);  // every colour important
  return out;
}

std::string BmpFileOfDib(std::string_view dib) {
  if (dib.size() < kInfoHeaderBytes) return {};
  const uint32_t headerSize = Le32(dib, 0);
  if (headerSize < kInfoHeaderBytes || headerSize > dib.size()) return {};
  const uint32_t bits = static_cast<uint16_t>(static_cast<unsigned char>(dib[14]) |
                                              static_cast<unsigned char>(dib[15]) << 8);
  const uint32_t compression = Le32(dib, 16);
  uint32_t colours = Le32(dib, 32);
  // A count of 0 stands for the full palette of the depth: 2 colours for 1 bit, 16 for 4, 256 for
  // 8. Deeper images keep 0.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (colours > 256) return {};
  // A 40-byte header at 8 bits with a count of 0 gives 14 + 40 + 1024 = 1078.
  uint64_t offset = kFileHeaderBytes + uint64_t{headerSize} + 4ull * colours;
  // Bit fields: three masks after a plain info header.
  if (compression == 3 && headerSize == kInfoHeaderBytes) offset += 12;
  // The pixels may start no later than the end of the file, and the whole file must fit the 32-bit
  // size field.
  if (offset > kFileHeaderBytes + dib.size() || dib.size() > UINT32_MAX - kFileHeaderBytes) return {};
  std::string out;
  out.reserve(kFileHeaderBytes + dib.size());
  AppendFileHeader(out, static_cast<uint32_t>(kFileHeaderBytes + dib.size()), static_cast<uint32_t>(offset));
  out.append(dib);
  return out;
}

}  // namespace zt::gdi
