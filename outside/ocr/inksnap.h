// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_INKSNAP_H
#define OUTSIDE_OCR_INKSNAP_H

// Word boxes made to hold their glyphs.  Tesseract's line recogniser
// places word boxes from its time steps, and a last letter can fall
// outside its word's box (the "r" of a word may end 20 pixels past it).
// Each connected blot of ink inside a line that no word box claims is
// given to the word on its left, when it lies before the next word; the
// lines and blocks then grow to hold their words.

#include <optional>
#include <vector>

#include "outside/ocr/leptonica.h"
#include "outside/ocr/recognitionbackend.h"

namespace zt::ocr::detail {

void SnapWordsToInk(Pix* image, const std::optional<OcrRect>& area,
                    std::vector<EngineBlock>& blocks);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_INKSNAP_H
