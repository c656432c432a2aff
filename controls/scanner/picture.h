// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_PICTURE_H
#define CONTROLS_SCANNER_PICTURE_H

// CPicture: one scanned page (or a strip of one), an uncompressed raster of
// one of four kinds, top line first, each line LineBytes long.  It is built
// from strips a scanner delivers, adopted over a whole-page buffer, or
// wrapped around a device-independent bitmap, and written as TIFF or as a
// Windows bitmap.  The host gets a pointer to it in ScannedPicture.
//
// A picture owns its pixel memory and releases it when it goes.  No
// operation ever reads or writes outside the memory it knows the size of;
// one that cannot get memory leaves the picture as it was and says false.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace capturon {

enum class PictureKind : int32_t {
  kBilevel = 0,  // 1 bit, eight pixels a byte, leftmost in the top bit
  kGrey = 1,     // 8 bits
  kRgb = 2,      // red, green, blue
  kBgr = 3,      // blue, green, red
};

// The 40-byte header of a device-independent bitmap, little-endian.
#pragma pack(push, 2)
struct BitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // positive: stored bottom line first
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);

// Bytes from one line to the next; 0 for an alignment other than 1, 2, 4.
int32_t PictureLineBytes(PictureKind kind, int32_t width, int32_t alignment);
PictureKind KindForBits(int bitsPerPixel);

class CPicture {
 public:
  using Release = std::function<void(uint8_t* memory)>;

  // Every line filled: bilevel 0xFF bytes when fill is not 0; grey the low
  // byte of fill; colour the bytes fill, fill >> 8, fill >> 16 per pixel.
  static std::unique_ptr<CPicture> Blank(int32_t width, int32_t lines, int32_t alignment,
                                         PictureKind kind, uint32_t fill);
  // A copy of lines x LineBytes bytes from source.
  static std::unique_ptr<CPicture> FromBytes(const uint8_t* source, int32_t width, int32_t lines,
                                             int32_t alignment, PictureKind kind);
  // Takes memory (at least lines x LineBytes) without copying; release
  // frees it when the picture goes.
  static std::unique_ptr<CPicture> Adopt(uint8_t* memory, int32_t width, int32_t lines,
                                         int32_t alignment, PictureKind kind, Release release);
  // Every field but the bitmap header; Capacity = Lines.
  static std::unique_ptr<CPicture> Copy(const CPicture& other);
  // Wraps the bitmap of dibBytes bytes at dib (header, colour table,
  // pixels unless pixels is given), turning it top line first and, with
  // colourOrder, blue-green-red into red-green-blue.  release frees the
  // bitmap when the picture goes.  Null for a bitmap it cannot read (its
  // memory is then still the caller's).
  static std::unique_ptr<CPicture> FromBitmap(uint8_t* dib, std::size_t dibBytes,
                                              uint8_t* pixels, Release release,
                                              bool colourOrder);

  ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  int32_t Width() const { return width_; }
  int32_t Lines() const { return lines_; }
  int32_t Capacity() const { return capacity_; }
  int32_t Alignment() const { return alignment_; }
  int32_t LineBytes() const { return lineBytes_; }
  int32_t Resolution() const { return resolution_; }
  void SetResolution(int32_t dpi) { resolution_ = dpi; }
  PictureKind Kind() const { return kind_; }
  bool WhiteIsZero() const { return whiteIsZero_; }
  void SetWhiteIsZero(bool v) { whiteIsZero_ = v; }
  uint8_t* Pixels() { return pixels_; }
  const uint8_t* Pixels() const { return pixels_; }
  uint8_t* Line(int32_t y) { return pixels_ + static_cast<std::size_t>(lineBytes_) * y; }
  const uint8_t* Line(int32_t y) const {
    return pixels_ + static_cast<std::size_t>(lineBytes_) * y;
  }
  bool HasBitmapInfo() const { return bitmapInfo_ != nullptr; }

  // Appends count lines of LineBytes each, making room as needed.
  bool AppendLines(const uint8_t* source, int32_t count);
  // Appends lines [first, first + count) of a picture of the same width
  // and kind (count past the end: to its end).
  bool AppendPictureLines(const CPicture& other, int32_t first, int32_t count);
  // Makes room for lines lines (cutting Lines when fewer).
  bool MakeRoom(int32_t lines);

  // A picture without width, lines or pixels is no page: nothing is
  // written and the answer is false, as it is for BGR pages and for
  // lines of no valid length.  The file is replaced whole or not at all.
  bool SaveAsTIFF(const std::string& path) const;
  bool SaveAsBMP(const std::string& path) const;
  // Why the last save failed.
  const std::string& SaveError() const { return saveError_; }

 private:
  CPicture() = default;
  bool Init(int32_t width, int32_t lines, int32_t alignment, PictureKind kind);
  // A picture of that shape with pixels of its own, not yet set; null when
  // the shape is refused or the memory cannot be had.
  static std::unique_ptr<CPicture> WithOwnPixels(int32_t width, int32_t lines, int32_t alignment,
                                                 PictureKind kind);
  void ReleaseMemory();

  int32_t width_ = 0;
  int32_t lines_ = 0;
  int32_t capacity_ = 0;
  int32_t alignment_ = 1;
  int32_t lineBytes_ = 0;
  int32_t resolution_ = 300;
  PictureKind kind_ = PictureKind::kBilevel;
  uint8_t* pixels_ = nullptr;
  bool ownHeap_ = false;       // pixels_ came from malloc here
  Release releasePixels_;      // otherwise how pixels_ go
  bool whiteIsZero_ = false;
  std::unique_ptr<uint8_t[]> bitmapInfo_;  // of a blank picture
  uint8_t* bitmapMemory_ = nullptr;        // of a picture made from a bitmap
  Release releaseBitmap_;
  mutable std::string saveError_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_PICTURE_H
