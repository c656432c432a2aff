// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_SHAPES_H
#define APP_HIGHLIGHTS_SHAPES_H

// Where a highlight is drawn on the page image: a range of virtual words
// laid over the page's lines, one box per line it touches (the first and
// last cut at their words, the lines between whole), each widened a fifth
// of the line's height at both ends, and further by a nested circle's
// widening.  Page pixels of the picture shown.

#include <cstdint>
#include <vector>

namespace Highlight {

struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};

struct WordBox {
  Box box;
  int32_t line = 0;  // 1-based line of the word
};

// The word layer of the page shown, in reading order.
struct PageBoxes {
  std::vector<WordBox> words;
  std::vector<Box> lines;
};

// The boxes of words first .. first + count - 1 (clamped to the page);
// none for an empty range or a page without words.
std::vector<Box> RangeBoxes(const PageBoxes& page, int32_t first, int32_t count, int32_t widening);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_SHAPES_H
