// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/wordnavigation.h"

namespace Docuvant {
namespace {

// Finds the word a cursor move lands on by scanning word numbers outward from the current word and
// comparing first boxes. Layer wraps the parsed results for one call, keeps the first and last
// word numbers and supplies the scans the moves share. Up and Down go by row and cell numbers
// inside a table and by box edges elsewhere. Each scan tests the number against first or last
// before asking for a word's data, because a number outside the layer throws.
struct Layer {
  const CParsedTextResults& w;
  int32_t first, last;
  explicit Layer(const CParsedTextResults& words)
      : w(words), first(words.GetFirstWord()), last(words.GetLastWord()) {}
  bool Has(int32_t n) const { return !w.GetWordRects(n).empty(); }
  // Needs Has(n) to be true, since front() on an empty list is undefined.
  const Rect& R(int32_t n) const { return w.GetWordRects(n).front(); }
  bool Table(int32_t n) const { return w.GetWordInTable(n); }
  int32_t Row(int32_t n) const { return w.GetWordRow(n); }
  int32_t Cell(int32_t n) const { return w.GetWordCell(n); }
  int32_t Start(int32_t s) const { return s == -1 ? first : s; }
  // Up's first step: the word itself or the nearest one before it with a
  // box; -1 when that is the first word (or none has a box).
  int32_t CurrentUp(int32_t s) const {
    int32_t c = Start(s);
    while (c >= first && !Has(c)) --c;
    if (c < first || c == first) return -1;
    return c;
  }
  // The mirror of CurrentUp: looks forward for a box and gives -1 on the last word or when none is
  // left.
  int32_t CurrentDown(int32_t s) const {
    int32_t c = Start(s);
    while (c <= last && !Has(c)) ++c;
    if (c > last || c == last) return -1;
    return c;
  }
  // On the line begun by q, stepping back: the leftmost word that still
  // reaches right of edge.
  int32_t LeftmostReaching(int32_t q, int32_t edge) const {
    int32_t result = q;
    // With an edge of 100 and words spanning 60-95, 90-130 and 140-180, a scan from the last one
    // answers 90-130, because 95 does not pass the edge.
    for (int32_t p = q - 1; p >= first && Has(p) && R(p).top == R(q).top && R(p).right > edge; --p)
      result = p;
    return result;
  }
  // On the line begun by q: the word below the middle c, as Down chooses.
  int32_t ChooseBelow(int32_t q, int32_t c, int32_t leftEdge) const {
    int32_t result = q;
    // Coming from a word spanning 100-200, the middle is 150. Among words starting at 40, 90 and
    // 120 the answer is 120; among 40, 90 and 160 it is 90. If even q starts right of the middle,
    // q is kept.
    for (int32_t p = q; p <= last && Has(p) && R(p).top == R(q).top && R(p).left < c; ++p) {
      result = p;
      if (R(p).left >= leftEdge) break;
    }
    return result;
  }
};

}  // namespace

int32_t LineStartWord(const CParsedTextResults& words, int32_t from) {
  const Layer l(words);
  int32_t s = l.Start(from);
  // A word without a box has no line, so it is its own answer; a neighbour without one ends the
  // line.
  if (!l.Has(s)) return s;
  const int32_t top = l.R(s).top;
  while (s - 1 >= l.first && l.Has(s - 1) && l.R(s - 1).top == top) --s;
  return s;
}

int32_t LineEndWord(const CParsedTextResults& words, int32_t from) {
  const Layer l(words);
  int32_t s = l.Start(from);
  if (!l.Has(s)) return s;
  const int32_t top = l.R(s).top;
  while (s + 1 <= l.last && l.Has(s + 1) && l.R(s + 1).top == top) ++s;
  return s;
}

int32_t WordAbove(const CParsedTextResults& words, int32_t from) {
  const Layer l(words);
  const int32_t cur = l.CurrentUp(from);
  if (cur < 0) return l.first;
  const Rect r = l.R(cur);
  if (l.Table(cur)) {
    int32_t p = cur - 1;
    while (p >= l.first && l.Table(p) && l.Row(p) == l.Row(cur)) --p;
    if (p < l.first) return cur;
    if (!l.Table(p)) return p;
    // The row above: its words run back from p.
    const int32_t row = l.Row(p);
    int32_t rowStart = p;
    while (rowStart - 1 >= l.first && l.Table(rowStart - 1) && l.Row(rowStart - 1) == row)
      --rowStart;
    // The row above may have no word in this cell. From cell 2 with cells 1, 3 and 4 above, the
    // first word of cell 3 is taken; with only cell 1 above, the row's last word.
    int32_t higherCell = -1, higherWord = -1;
    for (int32_t q = rowStart; q <= p; ++q) {
      if (l.Cell(q) == l.Cell(cur)) return q;
      if (l.Cell(q) > l.Cell(cur) && (higherCell < 0 || l.Cell(q) < higherCell)) {
        higherCell = l.Cell(q);
        higherWord = q;
      }
    }
    return higherWord >= 0 ? higherWord : p;
  }
  for (int32_t q = cur - 1; q >= l.first; --q) {
    // A candidate must end at or above the current top, which passes over words that overlap this
    // line.
    if (!l.Has(q) || l.R(q).bottom > r.top) continue;
    if (l.Table(q)) {
      int32_t start = q;
      while (start - 1 >= l.first && l.Table(start - 1) && l.Row(start - 1) == l.Row(q) &&
             l.Cell(start - 1) == l.Cell(q))
        --start;
      return start;
    }
    return l.LeftmostReaching(q, r.left);
  }
  return cur;
}

int32_t WordBelow(const CParsedTextResults& words, int32_t from) {
  const Layer l(words);
  const int32_t cur = l.CurrentDown(from);
  if (cur < 0) return l.last;
  const Rect r = l.R(cur);
  const int32_t middle = (r.left + r.right) / 2;
  if (l.Table(cur)) {
    int32_t p = cur + 1;
    while (p <= l.last && l.Table(p) && l.Row(p) == l.Row(cur)) ++p;
    if (p > l.last) return cur;
    if (!l.Table(p)) return p;
    while (p <= l.last && l.Cell(p) < l.Cell(cur)) ++p;
    // p is now the first word after this row whose cell number is at least the current one;
    // running off the end keeps the cursor in place.
    return p > l.last ? cur : p;
  }
  for (int32_t q = cur + 1; q <= l.last; ++q) {
    // Tested before the box, so the way down enters a table at its next word even if that word has
    // no box.
    if (l.Table(q)) return q;
    if (!l.Has(q) || l.R(q).top < r.bottom) continue;
    return l.ChooseBelow(q, middle, r.left);
  }
  return cur;
}

int32_t WordPageUp(const CParsedTextResults& words, int32_t from, int32_t height) {
  const Layer l(words);
  const int32_t cur = l.CurrentUp(from);
  if (cur < 0) return l.first;
  const Rect r = l.R(cur);
  // With a bottom of 1000 and a height of 800 the limit is 300, seven eighths of the window
  // further up.
  const int32_t limit = r.bottom - 7 * height / 8;
  int32_t lineTop = r.top, lineWord = -1, remembered = -1, reached = -1;
  for (int32_t p = cur - 1; p >= l.first; --p) {
    if (!l.Has(p)) continue;
    const int32_t top = l.R(p).top;
    if (top < lineTop) {
      lineTop = top;
      lineWord = p;
      if (l.R(p).bottom <= limit) {
        reached = p;
        break;
      }
      // Falls short of the limit, but serves if the layer begins before a line far enough up is
      // found.
      remembered = p;
    } else if (top > lineTop) {
      reached = lineWord;  // a word lower again: the scan ends on this line
      break;
    }
  }
  if (reached < 0) reached = remembered;
  // No higher line was met before the scan ended, so the cursor stays.
  if (reached < 0) return cur;
  return l.LeftmostReaching(reached, r.left);
}

int32_t WordPageDown(const CParsedTextResults& words, int32_t from, int32_t height) {
  const Layer l(words);
  const int32_t cur = l.CurrentDown(from);
  if (cur < 0) return l.last;
  const Rect r = l.R(cur);
  const int32_t middle = (r.left + r.right) / 2;
  // Measured from top to top: with a top of 100 and a height of 800, a line must start at 800 or
  // lower on the page.
  const int32_t limit = r.top + 7 * height / 8;
  int32_t lineTop = r.top, lineWord = -1, remembered = -1, reached = -1;
  for (int32_t p = cur + 1; p <= l.last; ++p) {
    if (!l.Has(p)) continue;
    const int32_t top = l.R(p).top;
    if (top > lineTop) {
      lineTop = top;
      lineWord = p;
      if (top >= limit) {
        reached = p;
        break;
      }
      remembered = p;
    } else if (top < lineTop) {
      reached = lineWord;
      break;
    }
  }
  if (reached < 0) reached = remembered;
  if (reached < 0) return cur;
  return l.ChooseBelow(reached, middle, r.left);
}

// With a tolerance of 5, tops of 100 and 105 are one line and the left edges decide; 100 and 106
// are two lines.
int ReadingOrder(const Rect& a, const Rect& b, int32_t tolerance) {
  if (a.top < b.top - tolerance) return -1;
  if (a.top > b.top + tolerance) return 1;
  if (a.left < b.left) return -1;
  if (a.left > b.left) return 1;
  return 0;
}

}  // namespace Docuvant
