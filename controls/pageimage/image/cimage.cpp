// Zandrel Tessaly - GPL-3.0-or-later
// The shared parts of CImage and the plain records of the library.
#include "controls/pageimage/image/image.h"
#include "controls/pageimage/image/iplimage.h"

#include <cstdlib>
#include <cstring>

namespace ZNDImage {

// Gives up the reference this image holds on its mask.
CImage::~CImage() { ReplaceMask(nullptr); }

// The count is kept in a local because the object may be gone by the return. The acquire-release
// order makes what other threads wrote before their own Release visible to the one that deletes.
int32_t CImage::Release() {
  const int32_t count = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) delete this;
  return count;
}

void CImage::SetResolution(int dpi) { resolution_ = dpi; }

// The new mask is referenced before the old one is released, so setting the same mask again cannot
// destroy it in between. Null just clears the mask.
void CImage::ReplaceMask(CImage* mask) {
  if (mask != nullptr) mask->AddRef();
  CImage* old = mask_;
  mask_ = mask;
  if (old != nullptr) old->Release();
}

ColorCube MakeColorCube() {
  return ColorCube(32, std::vector<std::vector<int32_t>>(
                           32, std::vector<int32_t>(32, 0)));
}

// Bytes in a row padded to the alignment, or 0 for an unknown kind or an alignment other than 1, 2
// or 4. A 1-bit row of width 17 takes 3, 4 or 4 bytes: for alignment 4, (17 + 31) / 8 = 6, and the
// mask clears it to 4.
int32_t DibRowBytes(int32_t kind, int32_t width, int32_t alignment) {
  const int64_t w = width;
  int64_t bytes = 0;
  switch (kind) {
    case kDib1Bit:
      if (alignment == 1) bytes = (w + 7) / 8;
      else if (alignment == 2) bytes = ((w + 15) / 8) & ~int64_t{1};
      else if (alignment == 4) bytes = ((w + 31) / 8) & ~int64_t{3};
      break;
    case kDibGray:
    case kDibColor: {
      if (alignment != 1 && alignment != 2 && alignment != 4) return 0;
      const int64_t raw = kind == kDibGray ? w : 3 * w;
      // Rounds up to a multiple: 5 colour pixels are 15 bytes, 16 at alignment 4.
      bytes = (raw + alignment - 1) / alignment * alignment;
      break;
    }
    default:
      return 0;
  }
  return static_cast<int32_t>(bytes);
}

void FreeDibPixels(void* pixels) { std::free(pixels); }

namespace {
void FreePixelsAndHeader(void* pixels, void* header) {
  std::free(pixels);
  std::free(header);
}
}  // namespace

// At most one of the two callbacks runs, and releasePixels comes first; with it the header is not
// released here.
void ReleaseDibImage(DibImage* record) {
  if (record == nullptr) return;
  if (record->releasePixels != nullptr) {
    record->releasePixels(record->pixels);
  } else if (record->releasePixelsAndHeader != nullptr) {
    record->releasePixelsAndHeader(record->pixels, record->header);
  }
  delete record;
}

// The caller owns the record and gives it back through ReleaseDibImage. Null comes back when there
// is no bitmap, the depth is not 1, 8 or 24, the bits are too short for the rows, or memory runs
// out.
DibImage* CImage::GetDIB() {
  std::unique_ptr<DibSection> bitmap = GetBitmap();
  if (!bitmap) return nullptr;
  const BitmapInfoHeader& h = bitmap->info.header;
  int32_t kind = 0;
  if (h.bitCount == 1) kind = kDib1Bit;
  else if (h.bitCount == 8) kind = kDibGray;
  else if (h.bitCount == 24) kind = kDibColor;
  else return nullptr;
  const int32_t height = h.height < 0 ? -h.height : h.height;
  const std::size_t stride = bitmap->stride;
  if (bitmap->bits.size() < stride * static_cast<std::size_t>(height)) {
    return nullptr;
  }
  auto* header = static_cast<DibHeader*>(std::malloc(sizeof(DibHeader)));
  // The extra byte keeps the size above zero, as malloc(0) may return null and would look like a
  // failure.
  auto* pixels = static_cast<uint8_t*>(
      std::malloc(stride * static_cast<std::size_t>(height) + 1));
  if (header == nullptr || pixels == nullptr) {
    std::free(header);
    std::free(pixels);
    return nullptr;
  }
  std::memcpy(header, &bitmap->info, sizeof(DibHeader));
  for (int32_t y = 0; y < height; ++y) {
    const int32_t from = h.height < 0 ? y : height - 1 - y;  // top-down
    std::memcpy(pixels + stride * static_cast<std::size_t>(y),
                bitmap->bits.data() + stride * static_cast<std::size_t>(from),
                stride);
    if (kind == kDibColor) {
      uint8_t* row = pixels + stride * static_cast<std::size_t>(y);
      // Blue and red change places, so colour records hold red first; the row padding is left
      // alone.
      for (int32_t x = 0; x < h.width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
  }
  auto* record = new DibImage;
  record->width = h.width;
  record->height = height;
  record->alignment = 4;
  record->rowBytes = DibRowBytes(kind, h.width, 4);
  const auto dpi = static_cast<int32_t>((int64_t{h.xPelsPerMeter} * 254 + 253) / 10000);
  // A bitmap without a resolution is given 300.
  record->resolution = dpi != 0 ? dpi : 300;
  record->kind = kind;
  record->pixels = pixels;
  record->releasePixelsAndHeader = &FreePixelsAndHeader;
  record->header = header;
  const RgbQuad& c0 = bitmap->info.colors[0];
  const RgbQuad& c1 = bitmap->info.colors[1];
  // Set when entry 0 is at least as bright as entry 1 in every channel, equal entries included.
  record->whiteIsZero = (kind == kDib1Bit && c0.blue >= c1.blue &&
                         c0.green >= c1.green && c0.red >= c1.red) ? 1 : 0;
  if (kind == kDibGray) {
    // Gray records are always black-is-zero; an inverted ramp is undone.
    if (c0.blue >= c1.blue && c0.green >= c1.green && c0.red >= c1.red) {
      // The first two entries alone decide the ramp's direction; a stored 10 becomes 245.
      for (std::size_t i = 0; i < stride * static_cast<std::size_t>(height); ++i) {
        pixels[i] = static_cast<uint8_t>(~pixels[i]);
      }
    }
  }
  return record;
}

}  // namespace ZNDImage
