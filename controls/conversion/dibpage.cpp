// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/dibpage.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/bmpfile.h"

namespace transmuto {
namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are put together one by one, low byte first, so the result depends neither on the
// machine's byte order nor on alignment. Each byte is widened before its shift, since a top byte
// of 128 or more shifted by 24 would not fit a signed int.
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The result is false in every case, so a check can refuse and give its reason in one return;
// error may be null.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

// Bits are rounded up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
// 8 units, so 32 bytes for 30 bytes of pixels.
std::size_t DibStride(int64_t width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

uint32_t DibPage::Rows() const {
  // Widened before the sign is turned, because the lowest 32-bit height has no positive
  // counterpart in 32 bits.
  const int64_t h = header.height;
  return static_cast<uint32_t>(h < 0 ? -h : h);
}

bool DibPage::Valid(std::string* error) const {
  const int bpp = header.bitCount;
  if (bpp != 1 && bpp != 8 && bpp != 24) return Fail(error, "unsupported pixel depth");
  if (header.width < 0 || header.width > kMaxPageSide) return Fail(error, "page width out of range");
  if (header.height < -kMaxPageSide || header.height > kMaxPageSide)
    return Fail(error, "page height out of range");
  // A width of 0 gives a stride of 0, and the byte count below would then pass for any number of
  // rows.
  if (header.width == 0 && header.height != 0) return Fail(error, "rows without a width");
  // The product needs 64 bits: 65535 pixels of 24 bits take 196608 bytes a row, and 65535 such
  // rows pass 12 thousand million bytes.
  if (uint64_t{Stride()} * Rows() > rowBytes) return Fail(error, "fewer row bytes than the page needs");
  if (Rows() > 0 && rows == nullptr) return Fail(error, "no rows");
  return true;
}

// page.rows is set only once every check has passed, so after a failure it is null, though the
// header and palette may be partly filled. The caller keeps data alive for as long as the page is
// used.
bool ParseBitmapFile(const uint8_t* data, std::size_t size, DibPage& page, std::string* error) {
  page = DibPage{};
  if (data == nullptr || size < 14 + 40) return Fail(error, "bitmap image too short");
  if (data[0] != 'B' || data[1] != 'M') return Fail(error, "not a bitmap image");
  const uint32_t rowsAt = Get32(data + 10);
  const uint8_t* h = data + 14;
  BitmapInfoHeader& hd = page.header;
  hd.size = Get32(h);
  // The length check above makes size - 14 at least 40, so it cannot wrap.
  if (hd.size < 40 || hd.size > size - 14) return Fail(error, "bitmap header size out of range");
  hd.width = static_cast<int32_t>(Get32(h + 4));
  hd.height = static_cast<int32_t>(Get32(h + 8));
  hd.planes = Get16(h + 12);
  hd.bitCount = Get16(h + 14);
  hd.compression = Get32(h + 16);
  hd.sizeImage = Get32(h + 20);
  hd.xPelsPerMeter = static_cast<int32_t>(Get32(h + 24));
  hd.yPelsPerMeter = static_cast<int32_t>(Get32(h + 28));
  hd.clrUsed = Get32(h + 32);
  hd.clrImportant = Get32(h + 36);
  if (hd.planes != 1) return Fail(error, "bitmap planes other than 1");
  if (hd.compression != 0) return Fail(error, "compressed bitmap");
  if (hd.bitCount != 1 && hd.bitCount != 8 && hd.bitCount != 24)
    return Fail(error, "unsupported pixel depth");
  // Stricter than Valid: an empty page is refused here. A negative height is kept as it stands,
  // since its sign tells the row order.
  if (hd.width <= 0 || hd.width > kMaxPageSide || hd.height == 0 || hd.height < -kMaxPageSide ||
      hd.height > kMaxPageSide) {
    return Fail(error, "bitmap size out of range");
  }
  // The palette follows the header: clrUsed entries, or all of a paletted depth.
  uint64_t entries = hd.clrUsed;
  // With clrUsed 0, a depth of 8 bits means 256 entries (1024 bytes) and 1 bit means 2, while 24
  // bits means none.
  if (hd.bitCount <= 8) {
    const uint32_t full = 1u << hd.bitCount;
    if (entries == 0) entries = full;
    if (entries > full) return Fail(error, "palette larger than the depth allows");
  } else if (entries > 256) {
    return Fail(error, "palette too large");
  }
  const uint64_t paletteAt = 14 + uint64_t{hd.size};
  if (paletteAt + entries * 4 > size) return Fail(error, "palette beyond the image");
  page.palette.resize(static_cast<std::size_t>(entries));
  for (std::size_t i = 0; i < page.palette.size(); ++i) {
    const uint8_t* q = data + paletteAt + 4 * i;
    page.palette[i] = {q[0], q[1], q[2], q[3]};
  }
  // A 1-bit image may declare a single colour; the added white entry gives pixel value 1 something
  // to index.
  if (hd.bitCount == 1 && page.palette.size() < 2) page.palette.resize(2, RgbQuad{255, 255, 255, 0});
  const uint64_t need = uint64_t{page.Stride()} * page.Rows();
  // The order matters: rowsAt is known not to exceed size before it is subtracted. A gap between
  // palette and rows is accepted.
  if (rowsAt < paletteAt || rowsAt > size || need > size - rowsAt)
    return Fail(error, "pixel rows beyond the image");
  page.rows = data + rowsAt;
  page.rowBytes = static_cast<std::size_t>(size - rowsAt);
  return true;
}

std::string MakeBitmapFile(const DibPage& page) {
  const BitmapInfoHeader& hd = page.header;
  const std::size_t rowsSize = page.Stride() * page.Rows();
  // Serves only to reserve the space: 54 bytes of headers and 4 for each palette entry, so 1078
  // with 256 entries.
  const uint32_t rowsAt = 14 + 40 + static_cast<uint32_t>(4 * page.palette.size());
  std::string out = zt::gdi::BmpHeaders({.width = hd.width,
                                         .height = hd.height,
                                         .bitCount = hd.bitCount,
                                         .imageBytes = rowsSize,
                                         .xPelsPerMeter = hd.xPelsPerMeter,
                                         .yPelsPerMeter = hd.yPelsPerMeter,
                                         .paletteEntries = static_cast<uint32_t>(page.palette.size()),
                                         .colorsUsed = static_cast<uint32_t>(page.palette.size())});
  if (out.empty()) return out;
  out.reserve(rowsAt + rowsSize);
  for (const RgbQuad& q : page.palette) {
    out.push_back(static_cast<char>(q.blue));
    out.push_back(static_cast<char>(q.green));
    out.push_back(static_cast<char>(q.red));
    out.push_back(static_cast<char>(q.reserved));
  }
  // Never more than the page holds; what it lacks is zero.
  const std::size_t have = page.rows ? std::min(rowsSize, page.rowBytes) : 0;
  if (have > 0) out.append(reinterpret_cast<const char*>(page.rows), have);
  out.append(rowsSize - have, '\0');
  return out;
}

// One inch is 0.0254 metres, hence 254 / 10000. Adding 99 lifts only values just under a whole
// number: 11811 gives 2999994, which alone would be cut to 299, and 3000093 gives 300.
int DotsPerInch(int32_t pixelsPerMetre) {
  return static_cast<int>((int64_t{pixelsPerMetre} * 254 + 99) / 10000);
}

}  // namespace transmuto
