// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_IMAGEPREP_H
#define OUTSIDE_OCR_IMAGEPREP_H

// Image preparation before recognition: white-on-black, despeckle,
// turning by quarter turns and deskew.  Each takes the image and answers
// the new one (the same when nothing changed); null when leptonica fails.

#include "outside/ocr/leptonica.h"

namespace zt::ocr::detail {

PixPtr Invert(PixPtr pix);
// Removes specks of at most 2 x 2 pixels from a black-and-white image; a
// 3 x 3 median for grey and colour.
PixPtr Despeckle(PixPtr pix);
// degrees: 0, 90, 180 or 270, clockwise.
PixPtr TurnClockwise(PixPtr pix, int degrees);
// Measures the skew and turns the image straight; angle gets the
// clockwise degrees applied (0 when the skew is too small or unsure).
PixPtr Deskew(PixPtr pix, double& angle);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_IMAGEPREP_H
