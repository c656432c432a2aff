// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "controls/pageimage/image/imagefile.h"
#include "controls/scanner/replacingfile.h"
#include "controls/pageimage/image/tiffio.h"
#include "platform/core/files.h"
#include "platform/gdi/bmpfile.h"

namespace capturon {
namespace {

// A page larger than this is refused rather than risking a size overflow.
constexpr std::size_t kMaxPictureBytes = std::size_t{1} << 31;

// The default covers both colour kinds, kRgb and kBgr, which differ in byte order but not in size.
int BitsOf(PictureKind kind) {
  switch (kind) {
    case PictureKind::kBilevel: return 1;
    case PictureKind::kGrey: return 8;
    default: return 24;
  }
}

// On failure the reason goes into error together with the path; SaveAsBMP passes its saveError_
// here, so the text reaches the caller through SaveError().
bool Replace(const std::string& path, const std::string& bytes, std::string& error) {
  int err = 0;
  if (zt::files::ReplaceFile(path, bytes, &err) == zt::files::ReplaceResult::kOk) return true;
  error = "cannot write " + path + ": " + std::strerror(err);
  return false;
}

}  // namespace

// The sum is done in 64 bits because three bytes a pixel can pass the 32-bit range; a length that
// does not fit comes back as 0, which Init tells apart from a refused alignment.
int32_t PictureLineBytes(PictureKind kind, int32_t width, int32_t alignment) {
  if (width < 0 || (alignment != 1 && alignment != 2 && alignment != 4)) return 0;
  const int64_t w = width;
  int64_t bytes = 0;
  if (kind == PictureKind::kBilevel) {
    // Bits are rounded up to whole units of the alignment. A width of 10 gives 17 / 8 = 2 bytes
    // for alignment 1, 25 / 8 = 3 cut to 2 for alignment 2, and 41 / 8 = 5 cut to 4 for alignment
    // 4.
    if (alignment == 1) bytes = (w + 7) / 8;
    else if (alignment == 2) bytes = ((w + 15) / 8) & ~int64_t{1};
    else bytes = ((w + 31) / 8) & ~int64_t{3};
  } else {
    const int64_t data = kind == PictureKind::kGrey ? w : 3 * w;
    bytes = (data + alignment - 1) / alignment * alignment;
  }
  return bytes > INT32_MAX ? 0 : static_cast<int32_t>(bytes);
}

// Any depth other than 1 and 8 is taken as colour, so a caller that must refuse 4, 16 or 32 bits
// has to check before asking, as FromBitmap does with a switch of its own.
PictureKind KindForBits(int bitsPerPixel) {
  if (bitsPerPixel == 1) return PictureKind::kBilevel;
  if (bitsPerPixel == 8) return PictureKind::kGrey;
  return PictureKind::kRgb;
}

CPicture::~CPicture() { ReleaseMemory(); }

// Gives the memory back by the way it was obtained and clears the pointers, so a second call does
// nothing. The line count and capacity are left alone; MakeRoom relies on that when it swaps the
// memory under a living picture.
void CPicture::ReleaseMemory() {
  // The bitmap comes first because pixels_ may point into it; freeing pixels_ as well would hand
  // back an address that was never allocated by itself.
  if (bitmapMemory_ != nullptr) {
    if (releaseBitmap_) releaseBitmap_(bitmapMemory_);
    bitmapMemory_ = nullptr;
    releaseBitmap_ = nullptr;
  } else if (pixels_ != nullptr) {
    if (ownHeap_) std::free(pixels_);
    else if (releasePixels_) releasePixels_(pixels_);
  }
  pixels_ = nullptr;
  ownHeap_ = false;
  releasePixels_ = nullptr;
}

// Sets the shape without touching memory, so each factory calls it before it allocates or takes
// over a buffer. After a false answer the picture is to be dropped, since the fields are already
// changed.
bool CPicture::Init(int32_t width, int32_t lines, int32_t alignment, PictureKind kind) {
  if (width < 0 || lines < 0) return false;
  width_ = width;
  lines_ = capacity_ = lines;
  alignment_ = alignment;
  kind_ = kind;
  lineBytes_ = PictureLineBytes(kind, width, alignment);
  // Lines too long to count are no picture (a valid alignment that gives
  // no length means the width overflowed).
  const bool validAlignment = alignment == 1 || alignment == 2 || alignment == 4;
  // An alignment other than 1, 2 or 4 passes here with a line length of 0; SaveAsTIFF and
  // SaveAsBMP refuse such a picture later.
  if (validAlignment && width > 0 && lineBytes_ == 0) return false;
  return static_cast<std::size_t>(lineBytes_) * static_cast<std::size_t>(lines) <=
         kMaxPictureBytes;
}

std::unique_ptr<CPicture> CPicture::WithOwnPixels(int32_t width, int32_t lines, int32_t alignment,
                                                  PictureKind kind) {
  std::unique_ptr<CPicture> p(new CPicture);
  if (!p->Init(width, lines, alignment, kind)) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(p->lineBytes_) * lines;
  // At least one byte is asked for because malloc(0) may return null, which would look like a lack
  // of memory for a picture without lines.
  p->pixels_ = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(bytes, 1)));
  if (p->pixels_ == nullptr) return nullptr;
  // Set once the memory is there, so that ReleaseMemory frees it with std::free and MakeRoom may
  // use realloc on it.
  p->ownHeap_ = true;
  return p;
}

std::unique_ptr<CPicture> CPicture::Blank(int32_t width, int32_t lines, int32_t alignment,
                                          PictureKind kind, uint32_t fill) {
  std::unique_ptr<CPicture> p = WithOwnPixels(width, lines, alignment, kind);
  if (!p) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(p->lineBytes_) * lines;
  if (kind == PictureKind::kBilevel) {
    std::memset(p->pixels_, fill != 0 ? 0xFF : 0x00, bytes);
  } else if (kind == PictureKind::kGrey) {
    std::memset(p->pixels_, static_cast<int>(fill & 0xFF), bytes);
  } else {
    // The lowest byte of fill comes first in memory: 0x112233 is stored as 33, 22, 11 in every
    // pixel, whether the kind is kRgb or kBgr.
    const uint8_t c[3] = {static_cast<uint8_t>(fill), static_cast<uint8_t>(fill >> 8),
                          static_cast<uint8_t>(fill >> 16)};
    for (int32_t y = 0; y < lines; ++y) {
      uint8_t* row = p->Line(y);
      // Clears the padding at the end of the line too, which the pixel loop does not reach.
      std::memset(row, 0, static_cast<std::size_t>(p->lineBytes_));
      for (int32_t x = 0; x < width; ++x) std::memcpy(row + 3 * static_cast<std::size_t>(x), c, 3);
    }
  }
  // A header and a colour table a bitmap painter can use as they stand.
  constexpr std::size_t kInfoBytes = 40 + 256 * 4 + 4;
  // make_unique zeroes the block, so colour entry 0 is already black and the fourth byte of each
  // entry stays 0; the code below sets just the three colour bytes.
  p->bitmapInfo_ = std::make_unique<uint8_t[]>(kInfoBytes);
  BitmapInfoHeader h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = lines;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(BitsOf(kind));
  std::memcpy(p->bitmapInfo_.get(), &h, sizeof h);
  uint8_t* table = p->bitmapInfo_.get() + 40;
  if (kind == PictureKind::kBilevel) {
    std::memset(table + 4, 0xFF, 3);  // entry 0 black, entry 1 white
  } else if (kind == PictureKind::kGrey) {
    for (int i = 0; i < 256; ++i) std::memset(table + 4 * i, i, 3);
  }
  return p;
}

std::unique_ptr<CPicture> CPicture::FromBytes(const uint8_t* source, int32_t width, int32_t lines,
                                              int32_t alignment, PictureKind kind) {
  std::unique_ptr<CPicture> p = WithOwnPixels(width, lines, alignment, kind);
  if (!p) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(p->lineBytes_) * lines;
  // A null source skips the copy and leaves the lines unset, for the caller to fill.
  if (bytes > 0 && source != nullptr) std::memcpy(p->pixels_, source, bytes);
  return p;
}

// The memory passes to the picture only when a picture is returned. If the shape is refused,
// release has not been moved or called and the caller still has to free the buffer.
std::unique_ptr<CPicture> CPicture::Adopt(uint8_t* memory, int32_t width, int32_t lines,
                                          int32_t alignment, PictureKind kind, Release release) {
  std::unique_ptr<CPicture> p(new CPicture);
  if (!p->Init(width, lines, alignment, kind)) return nullptr;
  p->pixels_ = memory;
  // ownHeap_ stays false, so the first MakeRoom copies the lines into malloc memory and calls
  // release on the adopted buffer.
  p->releasePixels_ = std::move(release);
  return p;
}

std::unique_ptr<CPicture> CPicture::Copy(const CPicture& other) {
  // Copies lines_ lines and not the spare capacity, so a picture that was grown by AppendLines
  // shrinks to its real size in the copy.
  auto p = FromBytes(other.pixels_, other.width_, other.lines_, other.alignment_, other.kind_);
  if (!p) return nullptr;
  p->resolution_ = other.resolution_;
  p->whiteIsZero_ = other.whiteIsZero_;
  return p;
}

std::unique_ptr<CPicture> CPicture::FromBitmap(uint8_t* dib, std::size_t dibBytes,
                                               uint8_t* pixels, Release release,
                                               bool colourOrder) {
  if (dib == nullptr || dibBytes < sizeof(BitmapInfoHeader)) return nullptr;
  BitmapInfoHeader h;
  // Copied out rather than read through a cast, since dib is a plain byte pointer that need not be
  // aligned for the struct.
  std::memcpy(&h, dib, sizeof h);
  // INT32_MIN is refused because its negation below would overflow. Compression 0 means plain,
  // uncompressed rows.
  if (h.biSize < 40 || h.biSize > dibBytes || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN || h.biCompression != 0) {
    return nullptr;
  }
  // Table is the size in bytes of the colour table: 2 entries of 4 bytes for bilevel, 256 for
  // grey, none for colour.
  PictureKind kind;
  std::size_t table;
  switch (h.biBitCount) {
    case 1: kind = PictureKind::kBilevel, table = 8; break;
    case 8: kind = PictureKind::kGrey, table = 1024; break;
    case 24: kind = PictureKind::kRgb, table = 0; break;
    default: return nullptr;  // no picture kind stands for 4, 16 or 32 bits
  }
  std::unique_ptr<CPicture> p(new CPicture);
  const int32_t lines = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Rows of a device-independent bitmap are padded to 4 bytes, hence the fixed alignment.
  if (!p->Init(h.biWidth, lines, 4, kind)) return nullptr;
  const std::size_t need = static_cast<std::size_t>(p->lineBytes_) * lines;
  const uint8_t* colours = dib + h.biSize;
  // Has to come before the colour comparison below, which reads the first two entries of the
  // table.
  if (h.biSize + table > dibBytes) return nullptr;
  // Without a separate pixel pointer the rows follow the table and must fit in dibBytes. A pointer
  // that is given must lead to at least lineBytes_ times lines writable bytes, because the rows
  // are turned in place.
  if (pixels == nullptr) {
    pixels = dib + h.biSize + table;
    if (h.biSize + table + need > dibBytes) return nullptr;
  }
  // Converts pixels per metre to dots per inch, with 253 added so that values rounded down on the
  // way in come out whole: 11811 * 254 + 253 = 3000247, which gives 300. Without it the result
  // would be 299. Zero, negative or too large results fall back to 300.
  const int64_t dpi = (int64_t{h.biXPelsPerMeter} * 254 + 253) / 10000;
  p->resolution_ = dpi > 0 && dpi <= INT32_MAX ? static_cast<int32_t>(dpi) : 300;
  if (table > 0) {
    // Entry 0 darker than entry 1 in any of blue, green, red: 0 is black.
    bool darker = false;
    for (int c = 0; c < 3; ++c) darker = darker || colours[c] < colours[4 + c];
    // Two equal entries count as white being 0.
    p->whiteIsZero_ = !darker;
  }
  // From here on the picture owns the bitmap. The checks that can return null stand above, so a
  // refused bitmap stays with the caller.
  p->pixels_ = pixels;
  p->bitmapMemory_ = dib;
  p->releaseBitmap_ = std::move(release);

  const std::size_t lb = static_cast<std::size_t>(p->lineBytes_);
  // Swaps the first and third byte of each pixel in one row; for the other kinds, or without
  // colourOrder, it does nothing.
  auto reverse = [&](uint8_t* row) {
    if (kind != PictureKind::kRgb || !colourOrder) return;
    for (int32_t x = 0; x < p->width_; ++x) std::swap(row[3 * x], row[3 * x + 2]);
  };
  // A positive height means bottom line first, so rows are exchanged from both ends towards the
  // middle. With 5 lines, 0 and 4 then 1 and 3 change places.
  if (h.biHeight > 0) {
    std::unique_ptr<uint8_t[]> tmp(new uint8_t[lb]);
    for (int32_t i = 0; i < lines / 2; ++i) {
      uint8_t* a = p->Line(i);
      uint8_t* b = p->Line(lines - 1 - i);
      std::memcpy(tmp.get(), a, lb);
      std::memcpy(a, b, lb);
      std::memcpy(b, tmp.get(), lb);
      reverse(a);
      reverse(b);
    }
    // The middle line of an odd count stays where it is but still needs its colours turned.
    if (lines % 2 == 1) reverse(p->Line(lines / 2));
  } else {
    for (int32_t i = 0; i < lines; ++i) reverse(p->Line(i));
  }
  // Grey pages are brought to 0 as black here, because the grey TIFF call gets no polarity and
  // SaveAsBMP writes a rising grey ramp. Bilevel pages keep their bits and carry the flag instead.
  if (kind == PictureKind::kGrey && p->whiteIsZero_) {
    for (std::size_t i = 0; i < need; ++i) p->pixels_[i] = static_cast<uint8_t>(~p->pixels_[i]);
    p->whiteIsZero_ = false;
  }
  return p;
}

// Sets the capacity to exactly lines, up or down. Pointers from Pixels() or Line() must not be
// used after it, as the memory may move.
bool CPicture::MakeRoom(int32_t lines) {
  if (lines < 0) return false;
  const std::size_t bytes = static_cast<std::size_t>(lineBytes_) * lines;
  if (bytes > kMaxPictureBytes) return false;
  if (ownHeap_) {
    // The result goes into a separate pointer first: when realloc fails the old block is still
    // valid, and the picture is left as it was.
    void* grown = std::realloc(pixels_, std::max<std::size_t>(bytes, 1));
    if (grown == nullptr) return false;
    pixels_ = static_cast<uint8_t*>(grown);
  } else {
    auto* fresh = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(bytes, 1)));
    if (fresh == nullptr) return false;
    // Adopted memory and bitmaps cannot be resized with realloc, so the lines worth keeping move
    // to a new block.
    const int32_t keep = std::min(lines_, lines);
    if (pixels_ != nullptr && keep > 0)
      std::memcpy(fresh, pixels_, static_cast<std::size_t>(lineBytes_) * keep);
    // Must follow the copy, as it frees the memory copied from, and precede the assignments below,
    // as it clears pixels_ and ownHeap_.
    ReleaseMemory();
    bitmapInfo_.reset();
    pixels_ = fresh;
    ownHeap_ = true;
  }
  capacity_ = lines;
  lines_ = std::min(lines_, lines);
  return true;
}

// Count 0 succeeds without reading source, and a negative count fails. Source must not point into
// this picture's own pixels, since MakeRoom may move them before the copy.
bool CPicture::AppendLines(const uint8_t* source, int32_t count) {
  if (count <= 0) return count == 0;
  if (lines_ > INT32_MAX - count) return false;
  const int32_t need = lines_ + count;
  if (need > capacity_) {
    // Grow by half again, so a page built strip by strip is copied rarely.
    const int64_t grown = std::max<int64_t>(need, int64_t{capacity_} * 3 / 2);
    // With 1000 lines full and 10 more to add, 1500 are asked for first. If that passes the size
    // limit or the memory is short, exactly the 1010 needed are tried.
    if (!MakeRoom(static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX))) && !MakeRoom(need))
      return false;
  }
  std::memcpy(Line(lines_), source, static_cast<std::size_t>(lineBytes_) * count);
  lines_ = need;
  return true;
}

// A different width or kind is an error, while a range outside the other picture is not: nothing
// is added and the answer is true.
bool CPicture::AppendPictureLines(const CPicture& other, int32_t first, int32_t count) {
  if (other.width_ != width_ || other.kind_ != kind_) return false;
  if (first < 0 || first >= other.lines_) return true;
  // Cuts the count to what the other picture holds: first 90 and count 20 of 100 lines append 10.
  count = static_cast<int32_t>(std::min<int64_t>(count, int64_t{other.lines_} - first));
  if (count <= 0) return true;
  if (other.lineBytes_ == lineBytes_) return AppendLines(other.Line(first), count);
  if (lines_ > INT32_MAX - count) return false;
  const int32_t need = lines_ + count;
  if (need > capacity_ && !MakeRoom(need)) return false;
  // The widths are equal, so with valid alignments the line lengths differ in padding alone and
  // the shorter one still holds all the pixels. Clearing each row first leaves the longer padding
  // zero.
  const std::size_t copy = static_cast<std::size_t>(std::min(lineBytes_, other.lineBytes_));
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* row = Line(lines_ + i);
    std::memset(row, 0, static_cast<std::size_t>(lineBytes_));
    std::memcpy(row, other.Line(first + i), copy);
  }
  lines_ = need;
  return true;
}

bool CPicture::SaveAsTIFF(const std::string& path) const {
  saveError_.clear();
  if (width_ <= 0 || lines_ <= 0 || pixels_ == nullptr) {
    saveError_ = "the page is empty";
    return false;
  }
  if (lineBytes_ == 0) {
    saveError_ = "the page's lines have no valid alignment";
    return false;
  }
  if (kind_ == PictureKind::kBgr) {
    saveError_ = "CPicture::SaveAsTIFF doesn't support BGR yet";
    return false;
  }
  bool ok = false;
  // Errors thrown while the file is opened or written become a false answer with their text in
  // saveError_, as for the other failures.
  try {
    CReplacingFile file(path);
    switch (kind_) {
      case PictureKind::kBilevel:
        // The polarity is passed as TIFF's photometric value, 0 for white is zero and 1 for black
        // is zero, so the bits go out unchanged.
        ok = ZNDImage::WriteBilevelTIFF(&file, width_, lines_, resolution_, resolution_,
                                        whiteIsZero_ ? 0 : 1, pixels_, alignment_);
        break;
      case PictureKind::kGrey:
        ok = ZNDImage::WriteGrayTIFF(&file, width_, lines_, resolution_, resolution_, pixels_,
                                     alignment_);
        break;
      case PictureKind::kRgb:
        ok = ZNDImage::WriteRGBTIFF(&file, width_, lines_, resolution_, resolution_, pixels_,
                                    alignment_);
        break;
      case PictureKind::kBgr:
        break;
    }
    if (!ok) {
      saveError_ = "the TIFF writer refused the page (" + std::to_string(width_) + " x " +
                   std::to_string(lines_) + ")";
      return false;
    }
    int err = 0;
    // Reached only after the writer has succeeded, so a page it refused is never committed to
    // path.
    if (!file.Commit(&err)) {
      saveError_ = "cannot write " + path + ": " + std::strerror(err);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    saveError_ = e.what();
    return false;
  }
}

bool CPicture::SaveAsBMP(const std::string& path) const {
  saveError_.clear();
  if (width_ <= 0 || lines_ <= 0 || pixels_ == nullptr || lineBytes_ == 0) {
    saveError_ = "the page is empty";
    return false;
  }
  int bits, entries;
  switch (kind_) {
    case PictureKind::kBilevel: bits = 1, entries = 2; break;
    case PictureKind::kGrey: bits = 8, entries = 256; break;
    case PictureKind::kRgb:
    case PictureKind::kBgr: bits = 24, entries = 0; break;
    default:
      saveError_ = "Unhandled image type in CPicture::SaveAsBMP";
      return false;
  }
  // Bitmap rows are padded to 4 bytes whatever the picture's own alignment: 10 bilevel pixels take
  // 41 / 32 * 4 = 4 bytes, 5 colour pixels 151 / 32 * 4 = 16.
  const std::size_t L = (static_cast<std::size_t>(width_) * bits + 31) / 32 * 4;
  const std::size_t image = L * static_cast<std::size_t>(lines_);
  // 14 bytes of file header, 40 of bitmap header, then the colour table: 62 for bilevel, 1078 for
  // grey, 54 for colour.
  const std::size_t offset = 54 + 4 * static_cast<std::size_t>(entries);
  // Sizes and offsets in a bitmap file are 32-bit fields.
  if (offset + image > UINT32_MAX) {
    saveError_ = "the page is too large for a bitmap";
    return false;
  }
  // 300 dots per inch become 11811 pixels per metre, which FromBitmap turns back into 300.
  const int32_t ppm = static_cast<int32_t>(int64_t{resolution_} * 10000 / 254);
  std::string out = zt::gdi::BmpHeaders({.width = width_,
                                         .height = lines_,
                                         .bitCount = static_cast<uint16_t>(bits),
                                         .imageBytes = image,
                                         .xPelsPerMeter = ppm,
                                         .yPelsPerMeter = ppm,
                                         .paletteEntries = static_cast<uint32_t>(entries)});
  out.reserve(offset + image);
  if (kind_ == PictureKind::kBilevel) {
    const uint32_t black = 0x00000000, white = 0x00FFFFFF;
    // The polarity goes into the colour table, so the bits themselves are copied as they are.
    zt::gdi::AppendLe32(out, whiteIsZero_ ? white : black);
    zt::gdi::AppendLe32(out, whiteIsZero_ ? black : white);
  } else if (kind_ == PictureKind::kGrey) {
    for (uint32_t i = 0; i < 256; ++i) zt::gdi::AppendLe32(out, i | (i << 8) | (i << 16));
  }
  // Pixel bytes of a row without padding. The rest of row keeps the zeros it was made with, so
  // padding from the picture's memory does not reach the file.
  const std::size_t data = std::min<std::size_t>(
      L, static_cast<std::size_t>(kind_ == PictureKind::kBilevel ? (width_ + 7) / 8
                                  : kind_ == PictureKind::kGrey  ? width_
                                                                 : 3 * width_));
  std::string row(L, '\0');
  // A positive height in the header means bottom line first, so the rows go out from the last to
  // the first.
  for (int32_t y = lines_ - 1; y >= 0; --y) {
    const uint8_t* src = Line(y);
    std::memcpy(row.data(), src, std::min<std::size_t>(data, lineBytes_));
    // The file wants blue first, so kRgb is turned in the row buffer and the picture stays
    // untouched; kBgr already has that order.
    if (kind_ == PictureKind::kRgb)
      for (int32_t x = 0; x < width_; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    out += row;
  }
  return Replace(path, out, saveError_);
}

}  // namespace capturon
