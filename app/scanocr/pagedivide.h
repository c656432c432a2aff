// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_PAGEDIVIDE_H
#define APP_SCANOCR_PAGEDIVIDE_H

// The gutter of a two-page scan, found from the recognised zones: the text
// columns are gathered from the zones, and the gap between two columns
// nearest the middle of the text is the place to cut.

#include <cstdint>
#include <vector>

namespace OCR {

struct ZoneBox {
  int32_t kind = 0;  // kinds of 32 and above are not text
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The first span, starting at or before the second, reaches into it by
// more than an eighth of the narrower one.
bool ZoneSpansOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2);

// The dividing column in pixels, a multiple of 8; 0 when the page shows
// no two columns to part.  zones: the page's zone template (the zones of
// kinds 32 and above are dropped from it); pageWidth: the picture's width.
int32_t FindPageDivide(std::vector<ZoneBox>& zones, int32_t pageWidth);

}  // namespace OCR

#endif  // APP_SCANOCR_PAGEDIVIDE_H
