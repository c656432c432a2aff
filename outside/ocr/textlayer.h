// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TEXTLAYER_H
#define OUTSIDE_OCR_TEXTLAYER_H

// The RTF of a page's text: a complete 7-bit RTF document, a paragraph per
// region with its words in reading order, a space between the words of a
// line and between lines.  With boxes, every word is followed by
// {\*\zndr l,t,r,b}, before the separator that ends it, as the page image
// control's text layer reader expects.
//
// Characters outside ASCII are written as \uN? (surrogate pairs beyond the
// first plane); a space inside a word as a no-break space, so the reader
// keeps the word whole; control characters are left out.

#include <string>

#include "outside/ocr/ocrtypes.h"

namespace zt::ocr::detail {

std::string WriteRtf(const Collection<Region>& regions, bool withBoxes);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_TEXTLAYER_H
