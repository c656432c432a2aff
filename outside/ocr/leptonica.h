// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_LEPTONICA_H
#define OUTSIDE_OCR_LEPTONICA_H

// Leptonica images owned by unique_ptr.  Leptonica's reference counts are
// not atomic: an image crosses threads only as a copy (pixCopy), never as
// a clone.

#include <leptonica/allheaders.h>

#include <memory>

namespace zt::ocr::detail {

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Largest page the control decodes.
inline constexpr int32_t kMaxSide = 32767;
inline constexpr int64_t kMaxPixels = 120'000'000;

inline bool SizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// 1, 8 or 32 bits a pixel (32: RGB without alpha), no colour map, with a
// resolution (300 when the file gave none).  Null when leptonica fails.
PixPtr NormalizeDepth(PixPtr pix);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_LEPTONICA_H
