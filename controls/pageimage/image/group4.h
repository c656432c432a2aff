// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_GROUP4_H
#define CONTROLS_PAGEIMAGE_IMAGE_GROUP4_H

// A Group 4 (two-dimensional, no end-of-line codes) fax strip decoded row
// by row, as a scanned page is kept.  Opening a page waits on its decode,
// and libtiff's decoder, general over every fax coding, takes about 1.7
// times this one's time for the same page.  It takes well-formed strips
// only: at a code a conforming encoder never writes (an unknown or
// extension code, an end of block before the last row, a run past the
// width, a change on a change, a pass beyond the last change) it stops,
// and the reader decodes the page again with libtiff, whose tolerance and
// messages stay the program's.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ZNDImage {

// A bilevel row written span by span from the left, each byte once, 64
// pixels at a time: black pixels as set bits when kBlackIsOne, else as
// clear bits, the rest and the bits past the width white.  The rows of
// both fax decoders, this one's and libtiff's.
template <bool kBlackIsOne>
class RowOfSpans {
 public:
  RowOfSpans(uint8_t* row, uint32_t width) : row_(row), bytes_((width + 7) / 8) {}

  // Black pixels [from, to): from < to, at or past the last span's end,
  // to within the width.
  void Black(uint32_t from, uint32_t to) {
    while (from - at_ >= 64) {
      Put(word_);
      word_ = kWhite;
    }
    const uint32_t first = from - at_;
    if (to - at_ <= 64) {
      const uint32_t last = to - at_;
      word_ ^= (kAll >> first) ^ (last < 64 ? kAll >> last : 0);
      return;
    }
    Put(word_ ^ (kAll >> first));
    while (to - at_ >= 64) Put(~kWhite);
    const uint32_t last = to - at_;
    word_ = kWhite ^ (last > 0 ? ~(kAll >> last) : 0);
  }

  // The rest of the row white.
  void End() {
    while (at_ / 8 + 8 <= bytes_) {
      Put(word_);
      word_ = kWhite;
    }
    uint64_t v = word_;
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(row_ + at_ / 8, &v, bytes_ - at_ / 8);
  }

 private:
  static constexpr uint64_t kWhite = kBlackIsOne ? 0 : ~uint64_t{0};
  static constexpr uint64_t kAll = ~uint64_t{0};
  void Put(uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(row_ + at_ / 8, &v, 8);
    at_ += 64;
  }

  uint8_t* row_;
  uint32_t bytes_;
  uint64_t word_ = kWhite;  // pixels [at_, at_ + 64), the first in the top bit
  uint32_t at_ = 0;
};

class Group4Rows {
 public:
  // code: the strip's bytes, first bit of each byte the highest unless
  // lowBitFirst (fill order 2).  The bytes stay the caller's.
  Group4Rows(const uint8_t* code, std::size_t size, bool lowBitFirst, uint32_t width);

  // Writes the next row's (width + 7) / 8 bytes, black pixels as set bits
  // when blackIsOne, else as clear bits, the bits past the width white;
  // false when the strip is not well-formed there (the row then holds
  // anything).
  bool Next(uint8_t* row, bool blackIsOne);

 private:
  // Where the code is read: the next bytes, the bits taken ahead of them
  // (from the top), how many, and the zero bytes read past the end.
  const uint8_t* at_;
  const uint8_t* end_;
  bool lowBitFirst_;
  uint64_t buffer_ = 0;
  int held_ = 0;
  std::size_t pastEnd_ = 0;
  int32_t width_;
  // Changing elements of the line above and of this line: where black
  // starts, where white starts again, ..., then the width three times.
  std::vector<int32_t> above_, line_;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_GROUP4_H
