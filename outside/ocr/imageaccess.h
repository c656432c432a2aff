// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_IMAGEACCESS_H
#define OUTSIDE_OCR_IMAGEACCESS_H

// The control's own road to an OCR image's pixels.

#include "outside/ocr/leptonica.h"
#include "outside/ocr/ocrimage.h"

namespace zt::ocr::detail {

struct ImageAccess {
  // Null when the image is empty.
  static Pix* Get(const OcrImage& image);
  static void Set(OcrImage& image, PixPtr pix);
};

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_IMAGEACCESS_H
