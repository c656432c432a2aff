// Zandrel Tessaly - GPL-3.0-or-later
// CIplImage: construction, pixel access, drawing and bitmap copies.
#include "controls/pageimage/image/iplimage.h"

#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/imagememory.h"
#include "controls/pageimage/image/librarymessages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>  // SSE2
#endif

namespace ZNDImage {

namespace {

// Larger sides than this are refused: no page or zoom of one comes near.
constexpr int kMaxSide = 1 << 20;

// Grey pixels copied into the blue, green and red of 32-bit pixels, each
// pixel's fourth byte set to 0xFF, as the bitmaps drawn into hold it (the
// layout of Qt's RGB32).  Every repaint of a page goes through here:
// sixteen pixels at a time with SSE2 (every x86-64 processor has it), and
// nothing of what the copy covers is read first: on a new window's first
// paint that memory is in no processor's cache.
void SpreadGray(const uint8_t* gray, uint8_t* bgrx, int count) {
  // x carries over from the block loop to the last loop, which does the whole row when SSE2 is not
  // there.
  int x = 0;
#if defined(__SSE2__)
  // On a little-endian processor the top byte of each 32-bit lane is the pixel's fourth byte in
  // memory.
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 16 <= count; x += 16, bgrx += 64) {
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + x));
    // Each grey is doubled here and doubled again by the 16-bit unpacking below, so g0 g1 becomes
    // g0 g0 g1 g1 and then four of each. The low and high halves keep the pixels in order.
    const __m128i low = _mm_unpacklo_epi8(g, g), high = _mm_unpackhi_epi8(g, g);
    // Four pixels, each of them its grey four times over, the last opaque.
    auto put = [opaque](uint8_t* at, __m128i four) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_or_si128(four, opaque));
    };
    put(bgrx, _mm_unpacklo_epi16(low, low));
    put(bgrx + 16, _mm_unpackhi_epi16(low, low));
    put(bgrx + 32, _mm_unpacklo_epi16(high, high));
    put(bgrx + 48, _mm_unpackhi_epi16(high, high));
  }
#endif
  // The remaining 0 to 15 pixels: a count of 37 takes two blocks and leaves 5 here.
  for (; x < count; ++x, bgrx += 4) {
    bgrx[0] = bgrx[1] = bgrx[2] = gray[x];
    bgrx[3] = 0xFF;
  }
}

// A bilevel row's bits from bit first on as count 32-bit pixels, a 1
// white and a 0 black, each opaque: a whole byte of the row is eight
// pixels at once.  The page printed through a memory picture at the
// printer's size goes this way, eight million pixels a page.
void SpreadBilevel(const uint8_t* bits, int first, uint8_t* bgrx, int count) {
  static constexpr uint8_t kPixel[2][4] = {{0, 0, 0, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}};
  auto one = [&](int x) {
    // The highest bit of a byte is its leftmost pixel. With first 5 and x 6, at is 11: byte 1,
    // shifted right by 4.
    const int at = first + x;
    std::memcpy(bgrx + 4 * static_cast<std::size_t>(x), kPixel[(bits[at / 8] >> (7 - at % 8)) & 1], 4);
  };
  int x = 0;
  // Single pixels up to a byte boundary of the source. With first 5 and count 20 this does 3, the
  // byte loop 16 and the last loop 1.
  for (; x < count && (first + x) % 8 != 0; ++x) one(x);
  for (; x + 8 <= count; x += 8) {
    const uint8_t byte = bits[(first + x) / 8];
    uint8_t* out = bgrx + 4 * static_cast<std::size_t>(x);
    for (int i = 0; i < 8; ++i) std::memcpy(out + 4 * i, kPixel[(byte >> (7 - i)) & 1], 4);
  }
  for (; x < count; ++x) one(x);
}

}  // namespace

// The operation code is a truth table: bit i holds the result for pattern, source and destination
// bits where i = 4p + 2s + d. Code 0x88 has bits 3 and 7 set, so it gives source AND destination
// whatever the pattern is.
uint8_t RasterOp(uint8_t rop, uint8_t p, uint8_t s, uint8_t d) {
  if (rop == 0xCC) return s;
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((rop >> i) & 1) {
      r |= static_cast<uint8_t>(((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) &
                                ((i & 1) ? d : ~d));
    }
  }
  return r;
}

std::size_t AlignedRowBytes(int width, int bitsPerPixel) {
  // Checked before the cast, since a negative width would turn into a huge unsigned one.
  if (width < 0 || width > kMaxSide) {
    zt::Raise(zt::errnum::kInvalidCall,
              "The image width " + std::to_string(width) + " is not supported.");
  }
  const auto w = static_cast<std::size_t>(width);
  const std::size_t bits = w * static_cast<std::size_t>(bitsPerPixel);
  // Rounds up to whole 32-bit words: 33 pixels of 1 bit take 8 bytes, 5 pixels of 24 bits take 16.
  // A width of 0 gives 0.
  return (bits + 31) / 32 * 4;
}

// With allocate false the image has its sizes and header but no pixel memory, and the caller has
// to attach a block, as ToFill does.
CIplImage::CIplImage(int bitsPerPixel, int width, int height, bool allocate) {
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24) {
    zt::Raise(zt::errnum::kInvalidCall,
              "Images of " + std::to_string(bitsPerPixel) +
                  " bits per pixel are not supported.");
  }
  if (height < 0 || height > kMaxSide) {
    zt::Raise(zt::errnum::kInvalidCall, "The image height " +
                                            std::to_string(height) +
                                            " is not supported.");
  }
  kit_.width = width;
  kit_.height = height;
  kit_.bitsPerPixel = bitsPerPixel;
  // The width is checked in this call, as the height was above, so the size below is computed from
  // bounded values.
  kit_.widthStep = AlignedRowBytes(width, bitsPerPixel);
  kit_.imageSize = kit_.widthStep * static_cast<std::size_t>(height);
  // Reads the fields just set, so it has to come after them.
  DescribeKit();
  // No fill is needed for a black image: AllocatePixelPages hands out cleared memory.
  if (allocate) AllocateImageData(kit_, false, 0);
}

CIplImage::CIplImage(int bitsPerPixel, int width, int height, void** pixels)
    : CIplImage(
          [&] {
            // Runs while the arguments of the delegated constructor are evaluated, so the message
            // is shown before that constructor raises its error for the same depth.
            if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24) {
              ShowLibraryMessage("Unsupported bit depth " +
                                 std::to_string(bitsPerPixel) +
                                 " in CIplImage");
            }
            return bitsPerPixel;
          }(),
          width, height, true) {
  // The pointer is lent: the image still owns the memory and frees it in its destructor.
  if (pixels != nullptr) *pixels = kit_.data;
}

CIplImage::CIplImage(CFile& file, int type, uint32_t page, const RowsRead* rowsRead) {
  switch (type) {
    case 0: {
      const uint64_t start = file.GetPosition();
      char magic[2] = {0, 0};
      const std::size_t got = file.Read(magic, 2);
      // Back to where the stream stood, not to 0, as the image may begin further inside it. The
      // loaders then see the two bytes again.
      file.Seek(static_cast<int64_t>(start), CFile::SeekFrom::Begin);
      const bool tiff = got == 2 && ((magic[0] == 'I' && magic[1] == 'I') ||
                                     (magic[0] == 'M' && magic[1] == 'M'));
      const bool bmp = got == 2 && magic[0] == 'B' && magic[1] == 'M';
      if (tiff) {
        LoadTIFF(file, page, rowsRead);
      } else if (bmp && page == 0) {
        LoadBitmap(file);
      } else {
        zt::Raise(zt::errnum::kInvalidCall,
                  "The file is neither a TIFF file nor a Windows bitmap.");
      }
      break;
    }
    case 1:
      LoadTIFF(file, page, rowsRead);
      break;
    case 2:
      if (page != 0) {
        zt::Raise(zt::errnum::kInvalidCall, "A Windows bitmap has one page.");
      }
      LoadBitmap(file);
      break;
    default:
      zt::Raise(zt::errnum::kInvalidCall,
                "Unknown image file type " + std::to_string(type) + ".");
  }
}

CIplImage::~CIplImage() {
  // The mask pointer is dropped, not freed. FreeImage then releases the pixels only if the
  // registry holds their address.
  kit_.maskROI = nullptr;
  FreeImage(kit_);
}

// Rebuilds the bitmap header and palette from the kit fields, so it has to run again when size,
// depth or row order changes. The resolution fields are left to SetResolution.
void CIplImage::DescribeKit() {
  BitmapInfoHeader& h = dib_.header;
  h.size = 40;
  h.width = kit_.width;
  // The sign carries the row order: 100 rows stored bottom-up give 100, stored top-down -100.
  h.height = kit_.bottomLeft ? kit_.height : -kit_.height;
  h.planes = 1;
  h.bitCount = static_cast<uint16_t>(kit_.bitsPerPixel);
  h.compression = 0;
  // The largest sizes allowed here exceed 32 bits, so the field stops at its maximum instead of
  // wrapping.
  h.sizeImage = static_cast<uint32_t>(std::min<std::size_t>(kit_.imageSize, UINT32_MAX));
  h.clrUsed = 0;
  h.clrImportant = 0;
  // Entry 0 stays black for bilevel images, and a 24-bit image keeps an all-zero palette.
  std::fill(std::begin(dib_.colors), std::end(dib_.colors), RgbQuad{});
  if (kit_.bitsPerPixel == 1) {
    dib_.colors[1] = {255, 255, 255, 0};
  } else if (kit_.bitsPerPixel == 8) {
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      dib_.colors[i] = {v, v, v, 0};
    }
  }
}

void CIplImage::SetResolution(int dpi) {
  CImage::SetResolution(dpi);
  // Dots per inch to pixels per metre, one inch being 0.0254 m: 300 gives 11811, rounded down. The
  // product is formed in 64 bits because a large dpi would overflow 32.
  const int64_t pels = int64_t{dpi} * 10000 / 254;
  dib_.header.xPelsPerMeter = static_cast<int32_t>(
      std::clamp<int64_t>(pels, INT32_MIN, INT32_MAX));
  dib_.header.yPelsPerMeter = dib_.header.xPelsPerMeter;
}

uint32_t CIplImage::GetPixel(int x, int y) {
  // A point outside gives 0, which a caller cannot tell from black.
  if (x < 0 || y < 0 || x >= kit_.width || y >= kit_.height) return 0;
  const uint8_t* row = kit_.Row(y);
  switch (kit_.bitsPerPixel) {
    case 1:
      return (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFu : 0u;
    case 8:
      // Repeats the grey in all three channels: 0x80 becomes 0x808080.
      return row[x] * 0x010101u;
    default: {
      const uint8_t* p = row + 3 * static_cast<std::size_t>(x);
      // Stored as blue, green, red and returned as 0xRRGGBB. SetPixel takes colour values in the
      // other order, with red in the low byte.
      return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
}

void CIplImage::SetPixel(int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || x >= kit_.width || y >= kit_.height) return;
  uint8_t* row = kit_.Row(y);
  switch (kit_.bitsPerPixel) {
    case 1:
      // Any value but 0 sets the bit, which is white; the other pixels of the byte are kept.
      if (value != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      else row[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      break;
    case 8:
      row[x] = static_cast<uint8_t>(value);
      break;
    default: {
      uint8_t* p = row + 3 * static_cast<std::size_t>(x);
      p[0] = static_cast<uint8_t>(value >> 16);  // blue of a colour value
      p[1] = static_cast<uint8_t>(value >> 8);
      p[2] = static_cast<uint8_t>(value);
    }
  }
}

// Right and bottom are included, unlike in Rect: 0, 0, 9, 9 covers 100 pixels. Clipping first
// keeps the loops short for a far too large rectangle, and one wholly outside fills nothing.
void CIplImage::FillRect(int left, int top, int right, int bottom,
                         uint32_t value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kit_.width - 1);
  bottom = std::min(bottom, kit_.height - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) SetPixel(x, y, value);
  }
}

void CIplImage::Draw(DrawTarget& target, const Rect& destination,
                     const Point& origin, uint32_t rasterOperation) {
  if (destination.IsEmpty() || target.pixels == nullptr) return;
  // Clip the source to the image and the destination to the target,
  // keeping the two in step.
  int dx = destination.left, dy = destination.top;
  int sx = origin.x, sy = origin.y;
  int w = destination.Width(), h = destination.Height();
  auto clipStart = [](int& d, int& s, int& len) {
    // Moves both starts by the same amount until neither is negative. Destination -5, source 2 and
    // length 20 become 0, 7 and 15.
    const int cut = std::max({0, -d, -s});
    d += cut;
    s += cut;
    len -= cut;
  };
  clipStart(dx, sx, w);
  clipStart(dy, sy, h);
  w = std::min({w, kit_.width - sx, target.width - dx});
  h = std::min({h, kit_.height - sy, target.height - dy});
  // Nothing overlaps. Leaving here also keeps a negative width from becoming a huge buffer size
  // below.
  if (w <= 0 || h <= 0) return;
  // Bits 16 to 23 of the code are the truth table that RasterOp describes; kSrcAnd gives 0x88.
  const auto rop = static_cast<uint8_t>(rasterOperation >> 16);
  // Split into blue, green, red, the order of the target's bytes, so one channel index serves
  // brush, source and destination.
  const uint8_t brush[3] = {static_cast<uint8_t>(target.brush),
                            static_cast<uint8_t>(target.brush >> 8),
                            static_cast<uint8_t>(target.brush >> 16)};
  // For one brush byte the operation is a function of the source and
  // destination bits alone: four masks per channel, one per pair.
  uint8_t masks[3][4];
  for (int c = 0; c < 3; ++c)
    for (int sd = 0; sd < 4; ++sd) {
      // sd is 2 * source bit + destination bit. Each brush bit picks the table half for pattern 1
      // or pattern 0, so a mask holds the result for all eight bits of the channel.
      const uint8_t withBrush = ((rop >> (4 | sd)) & 1) ? 0xFF : 0x00;
      const uint8_t without = ((rop >> sd) & 1) ? 0xFF : 0x00;
      masks[c][sd] = static_cast<uint8_t>((brush[c] & withBrush) | (~brush[c] & without));
    }
  auto apply = [&](int c, uint8_t src, uint8_t dst) {
    const uint8_t* m = masks[c];
    // Just one of the four terms applies to each bit, so a whole byte is done at once. For
    // kSrcInvert, source 0xF0 and destination 0x3C give 0xCC.
    return static_cast<uint8_t>((~src & ~dst & m[0]) | (~src & dst & m[1]) |
                                (src & ~dst & m[2]) | (src & dst & m[3]));
  };
  // Operations that ignore the destination reduce to a table per channel;
  // a copy (every repaint of the page) needs none.
  const bool readsDestination = ((rop >> 1) & 0x55) != (rop & 0x55);
  uint8_t table[3][256];
  if (!readsDestination && rop != 0xCC)
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v) table[c][v] = apply(c, static_cast<uint8_t>(v), 0);
  // One buffer serves all rows. Grey images read their rows directly and need none.
  std::vector<uint8_t> bgrRow(kit_.bitsPerPixel == 8 ? 0 : static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    // y counts from the top of the picture; in a bottom-up image of 100 rows, picture row 0 is
    // stored as row 99.
    const int srcY = kit_.bottomLeft ? kit_.height - 1 - (sy + y) : sy + y;
    const uint8_t* src = kit_.Row(srcY);
    uint8_t* dst = target.pixels + static_cast<std::size_t>(dy + y) * target.stride +
                   static_cast<std::size_t>(dx) * 4;
    if (kit_.bitsPerPixel == 8) {
      // Grey, the zoomed page of every repaint: one value for all three
      // channels, straight from the row.
      const uint8_t* s = src + sx;
      if (rop == 0xCC) {
        SpreadGray(s, dst, w);
      } else if (!readsDestination) {
        for (int x = 0; x < w; ++x, dst += 4) {
          dst[0] = table[0][s[x]];
          dst[1] = table[1][s[x]];
          dst[2] = table[2][s[x]];
          // The pixel is replaced without being read, so the fourth byte has to be written too.
          // Operations that read the destination leave that byte as it was.
          dst[3] = 0xFF;
        }
      } else {
        for (int x = 0; x < w; ++x, dst += 4) {
          dst[0] = apply(0, s[x], dst[0]);
          dst[1] = apply(1, s[x], dst[1]);
          dst[2] = apply(2, s[x], dst[2]);
        }
      }
      continue;
    }
    if (kit_.bitsPerPixel == 1 && rop == 0xCC) {
      // sx may fall inside a byte, so it is passed on as a bit offset instead of moving src.
      SpreadBilevel(src, sx, dst, w);
      continue;
    }
    // The source row as blue, green, red.
    uint8_t* bgr = bgrRow.data();
    if (kit_.bitsPerPixel == 1) {
      for (int x = 0; x < w; ++x) {
        const int px = sx + x;
        const uint8_t v = (src[px / 8] & (0x80 >> (px % 8))) ? 255 : 0;
        bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = v;
      }
    } else {
      // 24-bit rows already lie as blue, green, red, so only the clipped part is copied.
      std::memcpy(bgr, src + 3 * static_cast<std::size_t>(sx), static_cast<std::size_t>(w) * 3);
    }
    if (rop == 0xCC) {
      // bgr itself moves along here; it is set back to the start of the buffer for every row.
      for (int x = 0; x < w; ++x, dst += 4, bgr += 3) {
        dst[0] = bgr[0];
        dst[1] = bgr[1];
        dst[2] = bgr[2];
        dst[3] = 0xFF;
      }
    } else if (!readsDestination) {
      for (int x = 0; x < w; ++x, dst += 4, bgr += 3) {
        dst[0] = table[0][bgr[0]];
        dst[1] = table[1][bgr[1]];
        dst[2] = table[2][bgr[2]];
        dst[3] = 0xFF;
      }
    } else {
      for (int x = 0; x < w; ++x, dst += 4, bgr += 3) {
        // Each channel reads its own old byte before replacing it, so these pixels cannot go
        // through the table.
        dst[0] = apply(0, bgr[0], dst[0]);
        dst[1] = apply(1, bgr[1], dst[1]);
        dst[2] = apply(2, bgr[2], dst[2]);
      }
    }
  }
}

std::unique_ptr<DibSection> CIplImage::GetBitmap() {
  auto bitmap = std::make_unique<DibSection>();
  // The pixels are copied in their stored order, and the sign of the header's height tells which
  // that is, so no row is turned. Without pixel memory, bits stays empty.
  bitmap->info = dib_;
  bitmap->stride = kit_.widthStep;
  if (kit_.data != nullptr) {
    bitmap->bits.assign(kit_.data, kit_.data + kit_.imageSize);
  }
  return bitmap;
}

DibImage* CIplImage::GetDIB() {
  const int32_t kind = kit_.bitsPerPixel == 1   ? kDib1Bit
                       : kit_.bitsPerPixel == 8 ? kDibGray
                                                : kDibColor;
  // The extra byte keeps the request above 0, where malloc may return null and an empty image
  // would look like a failure.
  auto* pixels = static_cast<uint8_t*>(std::malloc(kit_.imageSize + 1));
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < kit_.height; ++y) {
    // The record wants its rows top-down, so a bottom-up image is turned while it is copied.
    const int from = kit_.bottomLeft ? kit_.height - 1 - y : y;
    uint8_t* row = pixels + kit_.widthStep * static_cast<std::size_t>(y);
    std::memcpy(row, kit_.Row(from), kit_.widthStep);
    if (kind == kDibColor) {
      // The record holds red first, the image blue first. Only whole pixels are swapped, not the
      // padding at the row's end.
      for (int x = 0; x < kit_.width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
  }
  // Does not throw, so the pixels can be freed here and both failures reach the caller as null.
  auto* record = new (std::nothrow) DibImage;
  if (record == nullptr) {
    std::free(pixels);
    return nullptr;
  }
  record->width = kit_.width;
  record->height = kit_.height;
  record->heightCopy = kit_.height;
  record->alignment = 4;
  record->rowBytes = DibRowBytes(kind, kit_.width, 4);
  // An image without a positive resolution is handed over as 300.
  record->resolution = GetResolution() > 0 ? GetResolution() : 300;
  record->kind = kind;
  record->pixels = pixels;
  // The pixels came from malloc and belong to the record from here on. releasePixelsAndHeader
  // stays null, as only one of the two may be set.
  record->releasePixels = &FreeDibPixels;
  return record;
}

CIplImage* MakeImage(int bitsPerPixel, int width, int height, int resolution) {
  void* unused = nullptr;
  // Passing a pointer selects the constructor that shows a message for an unsupported depth; the
  // address itself is not used.
  auto* image = new CIplImage(bitsPerPixel, width, height, &unused);
  image->SetResolution(resolution);
  return image;
}

// The caller has to write all imageSize bytes, row padding included, because a reused block may
// still hold an earlier image's pixels. Use MakeImage when some may stay unwritten.
CIplImage* CIplImage::ToFill(int bitsPerPixel, int width, int height, int resolution) {
  auto* image = new CIplImage(bitsPerPixel, width, height, false);
  // An image without rows or columns needs no block and must not be taken for a failed allocation.
  if (image->kit_.imageSize > 0) {
    image->kit_.data = static_cast<uint8_t*>(AllocatePixelPagesToFill(image->kit_.imageSize));
    if (image->kit_.data == nullptr) {
      // Gives up the new image before throwing, since no caller will receive it.
      image->Release();
      throw std::bad_alloc();
    }
  }
  image->SetResolution(resolution);
  return image;
}

// Takes over depth and resolution only; the pixels are not copied and start at 0.
CIplImage* MakeLike(const CIplImage& source, int width, int height) {
  return MakeImage(source.GetBitsPerPixel(), width, height,
                   source.GetResolution());
}

}  // namespace ZNDImage
