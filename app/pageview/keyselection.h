// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_KEYSELECTION_H
#define APP_PAGEVIEW_KEYSELECTION_H

// The keyboard's moves of a page's word selection: arrows word by word and
// line by line, Home and End to a line's edges or the page's, Shift
// extending.  Words are 1..count; a caret (length 0) may stand after the
// last word (count + 1).  Moves stay on the page.  Plain C++ over the
// words' boxes; the page view applies the result to its window.

#include <cstdint>
#include <functional>

namespace Selection {

// A word's left and right edges, its line's top and bottom, and the left
// edge of its region (its line's where there is no region).
struct KeyWordBox {
  int32_t left = 0, right = 0, lineTop = 0, lineBottom = 0, regionLeft = 0;
};
using KeyWords = std::function<KeyWordBox(int32_t word)>;

struct KeySelection {
  int32_t start = 1, length = 0;
  bool extendsForward = true;  // which end Shift moves
  int32_t goalColumn = -1;     // the column up and down aim at; <= 0 takes it anew
  int16_t scrollMode = 0;      // what the redraw scrolls to (the Selection::kScroll* values)
  bool operator==(const KeySelection&) const = default;
};

void KeyRight(KeySelection& s, int32_t count, bool shift);
void KeyLeft(KeySelection& s, int32_t count, bool shift);
// lineEdge: to the edge of the current line (Home, End).
void KeyUpDown(KeySelection& s, int32_t count, const KeyWords& words, bool up, bool lineEdge, bool shift);
void KeyEnd(KeySelection& s, int32_t count, const KeyWords& words, bool ctrl, bool shift);
void KeyHome(KeySelection& s, int32_t count, const KeyWords& words, bool ctrl, bool shift);

}  // namespace Selection

#endif  // APP_PAGEVIEW_KEYSELECTION_H
