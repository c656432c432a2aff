// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/positions.h"

#include <algorithm>
#include <cmath>

#include "app/reading/text/units.h"
#include "platform/core/errors.h"

namespace Reading {

// Turns character offsets into word numbers and back, and holds small conversions for image
// positions, image scale, note selections and text. VirWordFromChar and CharFromVirWord walk
// forward a word at a time, each from its own cached pair in rt.Positions, and start again at
// offset 1 when asked for something before it. The pairs are offsets into the reading string, so
// they hold only while it stays the same; ResetWordPositionCache drops both.
int32_t VirWordFromChar(ReadingText& rt, int32_t offset) {
  zt::Report(offset > 0, "VirWordFromChar: offset < 1");
  WordPositionCache& c = rt.Positions;
  int32_t position = 1;
  int32_t word = 1;
  // The cached position is where the cached word's scan began: the blank
  // that ends the word before it, which still belongs to that word.  Only
  // an offset past it may go on from the cache.
  if (offset > c.CachedCharOffset) {
    word = c.CachedCharWord;
    position = c.CachedCharOffset;
  } else if (offset == c.CachedCharOffset && offset == 1) {
    return c.CachedCharWord;
  }
  while (position < rt.ReadEnd) {
    const int32_t next = FindNextBlank(rt, SkipWhitespaceToEnd(rt, position));
    if (next != 0 && next < offset) {
      ++word;
      position = next;
      continue;
    }
    c.CachedCharOffset = position;
    c.CachedCharWord = word;
    return word;
  }
  // The scan reached ReadEnd: the count so far is the answer and the cache stays as it was.
  return word;
}

int32_t CharFromVirWord(ReadingText& rt, int32_t n) {
  WordPositionCache& c = rt.Positions;
  int32_t position = 1;
  int32_t toGo = n;
  int32_t lastStart = 0;  // the start of the word counted last
  if (n == c.CachedWordNumber) return c.CachedWordOffset;
  // Goes on from the cached word: with word 2 cached and n = 4, toGo is 2, and the loop passes
  // word 3 and returns the start of word 4.
  if (n > c.CachedWordNumber) {
    toGo = n - c.CachedWordNumber;
    position = FindNextBlank(rt, c.CachedWordOffset);
    lastStart = c.CachedWordOffset;
  }
  // Set before the walk; each return below stores the offset that belongs to it.
  c.CachedWordNumber = n;
  while (true) {
    int32_t p = SkipWhitespaceToEnd(rt, position);
    // No word after the last one counted: past the last word, its start.
    if (p == 0) p = lastStart > 0 ? lastStart : position;
    if (p == lastStart || toGo <= 1) {
      c.CachedWordOffset = p;
      return p;
    }
    --toGo;
    lastStart = p;
    position = FindNextBlank(rt, p);
    // No further word can follow, so a number past the end gets the last word's start.
    if (position == 0 || position >= rt.ReadEnd) {
      c.CachedWordOffset = p;
      return p;
    }
  }
}

void ResetWordPositionCache(ReadingText& rt) { rt.Positions = WordPositionCache{}; }

// Leaves x and y untouched when there is no word layer, OCR page or word, or the index is
// negative. Index 0 counts as word 1.
void TextPositionInImage(ReadingText& rt, int32_t index, int32_t& x, int32_t& y,
                         bool halveForColorImage) {
  WordLayer* layer = rt.Near.Words;
  if (!layer || layer->NumOcrPage() < 1 || index < 0) return;
  const int32_t n = layer->NumWords();
  if (n < 1) return;
  const LayerWord w = layer->Word(std::clamp(index, 1, n));
  // Past the last word the position is that word's right edge: with 12 words, index 13 gives the
  // right side of word 12.
  const int32_t left = index > n ? w.Right : w.Left;
  // Clamped first, as the scaling takes 16 bits and a plain cast could wrap.
  x = halveForColorImage ? ScaleDownForColorImage(true, static_cast<int16_t>(std::clamp(left, -32768, 32767)))
                         : left;
  y = halveForColorImage ? ScaleDownForColorImage(true, static_cast<int16_t>(std::clamp(w.Top, -32768, 32767)))
                         : w.Top;
}

int32_t GetMajorTextEnd(const ReadingText& rt) { return rt.MajorTextEnd; }

void SetReadingImageMode(ReadingText& rt) { rt.ReadingFromImage = true; }

void SetReadingTextMode(ReadingText& rt) { rt.ReadingFromImage = false; }

int16_t ScaleDownForColorImage(bool displaying150DpiColor, int16_t value) {
  if (!displaying150DpiColor) return value;
  // In the default rounding mode halves go to the even number: 5 gives 2, 7 gives 4. Scaling up
  // again need not restore the value.
  return static_cast<int16_t>(std::nearbyint(value / 2.0));
}

int16_t ScaleUpForColorImage(bool displaying150DpiColor, int16_t value) {
  if (!displaying150DpiColor) return value;
  // The doubling is done in int, so 20000 becomes 32767 instead of wrapping.
  return static_cast<int16_t>(std::clamp(value * 2, -32768, 32767));
}

// Counts words by the first blank of each run. For "one two three" with selection 4 to 7 and
// firstWord 10, the blank at 4 raises w to 11, giving start 11 and length 1. Only U' ' counts as a
// blank.
NoteWords NoteSelectionWords(std::u32string_view text, int32_t selStart, int32_t selEnd, int32_t firstWord) {
  const int32_t first = selStart + 1;  // 1-based characters
  const int32_t last = std::min<int32_t>(selEnd, static_cast<int32_t>(text.size()));
  NoteWords words{firstWord, 0};
  int32_t w = firstWord;
  bool space = true;  // a leading blank counts as one already seen
  bool lastWasSpace = false;
  for (int32_t i = 1; i <= last; ++i) {
    const bool blank = text[static_cast<std::size_t>(i - 1)] == U' ';
    if (blank && !space) ++w;
    space = blank;
    lastWasSpace = blank;
    if (i <= first) words.start = w;
  }
  // A selection ending in a blank has already counted the next word, so the 1 is left out. An
  // empty selection keeps length 0.
  if (selEnd > selStart) words.length = lastWasSpace ? w - words.start : w - words.start + 1;
  return words;
}

std::u32string ReplaceNonBreakingSpaces(std::u32string_view text) {
  std::u32string out(text);
  // One character for one, so offsets into the text still hold.
  std::replace(out.begin(), out.end(), U'\u00A0', U' ');
  return out;
}

std::u32string ToWesternCodePage(const ReadingText& rt, std::u32string_view text) {
  (void)rt;  // Unicode text needs no code-page round trip
  return std::u32string(text);
}

std::u32string ToWesternCodePageNoNulls(const ReadingText& rt, std::u32string_view text) {
  std::u32string out = ToWesternCodePage(rt, text);
  // Nulls become U+00B7 under an East Asian locale only; the length does not change.
  if (rt.EastAsianLocale) std::replace(out.begin(), out.end(), U'\0', U'\u00B7');
  return out;
}

}  // namespace Reading
