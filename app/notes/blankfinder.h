// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_BLANKFINDER_H
#define APP_NOTES_BLANKFINDER_H

// The field finder of fill-in-the-blanks: the answer lines of a scanned
// test page.  A field is a thin horizontal rule of dark pixels at least
// kMinFieldWidth long (a typed or drawn underline, an empty answer line,
// the edges of an answer box); its rectangle is the rule itself, so the
// answer is written just above it.  Thicker dark runs (filled bars,
// pictures) are no fields.

#include <cstdint>
#include <vector>

#include "app/notes/notetable.h"

namespace Notes {

inline constexpr int32_t kMinFieldWidth = 75;
// A rule may be this many rows thick; a run of rows thicker is a bar.
inline constexpr int32_t kMaxRuleRows = 6;
// Gaps of up to this many light pixels inside a rule are bridged (scan
// noise, the joins of typed underscores).
inline constexpr int32_t kMaxGap = 2;

// A page picture in page-image pixels, one byte a pixel, non-zero dark.
struct PagePixels {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> dark;  // row by row
  bool Dark(int32_t x, int32_t y) const {
    return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  }
};

// The fields top to bottom, then left to right.
std::vector<Highlight::NoteRect> FindBlankFields(const PagePixels& page);

}  // namespace Notes

#endif  // APP_NOTES_BLANKFINDER_H
