// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/keyselection.h"

#include <algorithm>
#include <cmath>

namespace Selection {
namespace {
// Each key changes one KeySelection in place. The selection runs from start up to but not
// including start + length, and extendsForward tells which end a Shift move shifts while the other
// stays put. Home and End without Ctrl share the line walk of KeyUpDown, which asks for word boxes
// one at a time. goalColumn survives between calls, so a run of up and down moves keeps its
// column.
constexpr int16_t kToStart = 2, kToEnd = 3, kNone = 0;
}

void KeyRight(KeySelection& s, int32_t n, bool shift) {
  s.scrollMode = kToStart;
  s.goalColumn = -1;
  if (!shift) {
    if (s.length > 0) {
      s.start = std::min(s.start + s.length, n);
      s.length = 0;
    } else if (s.start <= n) {
      ++s.start;
    }
    return;
  }
  if (s.length == 0) s.extendsForward = true;
  if (s.extendsForward) {
    // The exclusive end may reach n + 1 to take in the last word: with n = 10 and start 8, length
    // stops at 3.
    if (s.start + s.length <= n) ++s.length;
    s.scrollMode = kToEnd;
  } else {
    ++s.start;
    --s.length;
  }
}

void KeyLeft(KeySelection& s, int32_t, bool shift) {
  s.scrollMode = kToStart;
  s.goalColumn = -1;
  if (!shift) {
    if (s.length > 0) s.length = 0;
    else if (s.start >= 2) --s.start;
    return;
  }
  if (s.length == 0) s.extendsForward = false;
  if (s.extendsForward) {
    --s.length;
    s.scrollMode = kToEnd;
  } else if (s.start > 1) {
    --s.start;
    ++s.length;
  }
}

void KeyUpDown(KeySelection& s, int32_t n, const KeyWords& words, bool up, bool lineEdge, bool shift) {
  s.scrollMode = kToStart;
  // With no words there is no box to ask for, and std::clamp needs its lower bound not above the
  // upper.
  if (n < 1) return;
  int32_t m = s.start;
  if (s.length > 0 && s.extendsForward) m = s.start + s.length;
  m = std::clamp(m, int32_t{1}, n);
  const KeyWordBox from = words(m);
  if (s.goalColumn <= 0) s.goalColumn = from.left - from.regionLeft;
  const int32_t step = up ? -1 : 1;
  int32_t top = from.lineTop, bottom = from.lineBottom;
  auto quarter = [](int32_t t, int32_t b) { return static_cast<int32_t>(std::nearbyint((b - t) / 4.0)); };
  int32_t q = quarter(top, bottom);
  int32_t lines = 0;
  int32_t i = m;
  for (;;) {
    i += step;
    if (i < 1 || i > n) {
      i = up ? 0 : n + 1;
      break;
    }
    const KeyWordBox w = words(i);
    // Lines may overlap by a quarter of the height: after a line at 100 to 140 (q = 10), one
    // starting at 135 is new since 140 < 145.
    if (bottom < w.lineTop + q || w.lineBottom - q < top) {
      ++lines;
      top = w.lineTop, bottom = w.lineBottom, q = quarter(top, bottom);
    }
    if (lines == 0) continue;
    // The walk crossed the whole neighbouring line without meeting the column, so its last visited
    // word is taken.
    if (lines == 2) {
      i -= step;
      break;
    }
    if (lineEdge) {
      // Shift+End keeps the next line's first word as the exclusive end: for a line of words 4 to
      // 7, i stays 8, while a plain End stops on 7.
      if (up) ++i;
      else if (!shift) --i;
      break;
    }
    if (up && w.left - w.regionLeft <= s.goalColumn) break;
    if (!up && w.right - w.regionLeft >= s.goalColumn) break;
  }
  i = std::max(i, int32_t{1});
  if (shift) {
    if (s.length == 0) s.extendsForward = !up;
    if (s.extendsForward) {
      if (i >= s.start) {
        s.length = i - s.start;
      } else {
        s.length = s.start - i;
        s.start = i;
      }
      if (s.length > 0) s.scrollMode = kToEnd;
    } else if (i <= s.start + s.length) {
      // Taken before start moves, so the far end holds: start 5, length 2 and i = 2 give length 5,
      // words 2 to 6.
      s.length = s.start + s.length - i;
      s.start = i;
    } else {
      s.start = s.start + s.length;
      s.length = i - s.start;
    }
  } else {
    s.start = std::min(i, n + 1);
    s.length = 0;
  }
  // Line-edge moves start the column anew; a run of plain moves keeps it.
  if (lineEdge) s.goalColumn = -1;
}

void KeyEnd(KeySelection& s, int32_t n, const KeyWords& words, bool ctrl, bool shift) {
  if (!ctrl) {
    KeyUpDown(s, n, words, false, true, shift);
    return;
  }
  s.goalColumn = -1;
  if (shift) {
    s.length = n - s.start + 1;
    s.scrollMode = kNone;
  } else {
    s.start = n;
    s.length = 0;
    s.scrollMode = kToStart;
  }
}

void KeyHome(KeySelection& s, int32_t n, const KeyWords& words, bool ctrl, bool shift) {
  if (!ctrl) {
    KeyUpDown(s, n, words, true, true, shift);
    return;
  }
  s.goalColumn = -1;
  if (shift) {
    s.length = s.start - 1;
    s.scrollMode = kToEnd;
  } else {
    s.length = 0;
    s.scrollMode = kToStart;
  }
  s.start = 1;
}

}  // namespace Selection
