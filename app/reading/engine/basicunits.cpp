// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/basicunits.h"

#include <algorithm>

#include "app/reading/engine/reading.h"

namespace Reading {
namespace {

// Finds where reading units begin and end in the reading string, working only from the
// ReadingState passed in. Offsets are 1-based, an end is the offset just past the unit, and the
// unit finders answer 0 where they have nothing to give. The end finders scan forward up to a read
// limit; FindBeginOfUnit has no backward scan for sentences or lines but repeats FindEndOfUnit and
// SkipWhitespace from the start of the text. The last two methods convert between character
// offsets and word numbers through WordStarts.
bool IsBlank(char32_t c) { return c == 9 || c == 10 || c == 11 || c == 13 || c == 32; }
bool IsLineBreak(char32_t c) { return c == 10 || c == 11 || c == 13; }
// 1-based.
char32_t At(const ReadingState& s, int32_t offset) {
  // Offset 1 reads index 0. Outside the string the answer is a space, so scans may look beyond
  // either end and see a blank.
  return offset >= 1 && offset <= s.ReadingStringLength ? s.ReadingString[offset - 1] : U' ';
}
bool IsSentenceMark(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }
bool IsClosing(char32_t c) {
  return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == 0x201D || c == 0x2019;
}

}  // namespace

// The limit is exclusive. On an image page with MajorTextEnd 500, offset 100 gives 500 and offset
// 600 gives ReadEnd; with a selection and ReadEnd 300, offset 100 gives 300.
int32_t BasicUnitFinder::ReadLimit(const ReadingState& s, int32_t offset) {
  if (!s.ReadingFromImage || s.MajorTextEnd < 0 || offset >= s.MajorTextEnd) return s.ReadEnd;
  if (s.SavedSelLength > 0 && s.ReadEnd < s.MajorTextEnd) return s.ReadEnd;
  return s.MajorTextEnd;
}

// Leaves the selection out of account: in the case above, offset 100 gives 500 even though ReadEnd
// is 300.
int32_t BasicUnitFinder::ReadLimitNoSelection(const ReadingState& s, int32_t offset) {
  if (!s.ReadingFromImage || s.MajorTextEnd < offset) return s.ReadEnd;
  return s.MajorTextEnd;
}

// Returns the limit itself when just blanks are left, and 0 when the offset was outside the range
// to begin with, so callers must tell the two apart.
int32_t BasicUnitFinder::SkipWhitespace(const ReadingState& s, int32_t offset) {
  int32_t limit = ReadLimit(s, offset);
  if (offset <= 0 || offset >= limit) return 0;
  while (offset < limit && IsBlank(At(s, offset))) ++offset;
  return offset;
}

int32_t BasicUnitFinder::SkipWhitespaceBack(const ReadingState& s, int32_t offset) {
  if (offset <= 0 || offset >= s.ReadEnd) return 0;
  offset = std::min(offset, s.ReadingStringLength);
  while (offset > 1 && IsBlank(At(s, offset))) --offset;
  return offset > 1 ? offset : 0;
}

// Uses a wider test than IsBlank: a character up to 32 counts as blank, other control characters
// included. An empty range is blank too.
bool BasicUnitFinder::IsBlankFrom(const ReadingState& s, int32_t offset) {
  int32_t limit = std::min(ReadLimit(s, offset), s.ReadingStringLength + 1);
  for (int32_t i = std::max(offset, 1); i < limit; ++i) {
    if (At(s, i) > 32) return false;
  }
  return true;
}

int32_t BasicUnitFinder::FindEndOfWord(const ReadingState& s, int32_t offset, bool join) {
  int32_t limit = ReadLimit(s, offset);
  if (offset <= 0 || offset >= limit) return 0;
  int32_t i = offset;
  while (i < limit) {
    char32_t c = At(s, i);
    if (!IsBlank(c)) {
      ++i;
      continue;
    }
    // A hyphen at a line end joins the word with the next line.
    char32_t prev = i > offset ? At(s, i - 1) : U' ';
    // In "read-\ning" from 1, the scan stops at the break at 6, sees the hyphen at 5, moves on to
    // 7 and ends at 10; without join the answer is 6. A hyphen before the starting offset does not
    // count.
    if (join && IsLineBreak(c) && (prev == U'-' || prev == 0xAC)) {
      int32_t j = i;
      while (j < limit && IsBlank(At(s, j))) ++j;
      // With nothing but blanks up to the limit there is no word to join, and the word ends at the
      // break.
      if (j < limit) {
        i = j;
        continue;
      }
    }
    break;
  }
  return i;
}

int32_t BasicUnitFinder::FindEndOfUnit(const ReadingState& s, int32_t offset, int16_t unit,
                                       bool useSelectionLimit) {
  int32_t limit = useSelectionLimit ? ReadLimit(s, offset) : ReadLimitNoSelection(s, offset);
  if (offset <= 0 || offset >= limit) return 0;
  switch (unit) {
    case kUnitWord:
      // FindEndOfWord asks ReadLimit itself, so a selection bounds a word even when
      // useSelectionLimit is false.
      return std::min(FindEndOfWord(s, offset, true), limit);
    case kUnitHeading:
    case kUnitHighlight:
      return 0;
    case kUnitLanguageRun:
      return limit;
    case kUnitLine:
    case kUnitParagraph: {
      // Ends at the line break, so the mark of the next unit's first word
      // (the break's offset) reaches the end.
      int32_t i = offset;
      while (i < limit && IsLineBreak(At(s, i))) ++i;
      while (i < limit && !IsLineBreak(At(s, i))) ++i;
      return i;
    }
    default: {  // sentence, phrase: ends at the blank after its mark
      int32_t i = offset;
      while (i < limit && IsBlank(At(s, i))) ++i;
      while (i < limit) {
        char32_t c = At(s, i);
        bool phraseMark = unit == kUnitPhrase && (c == U',' || c == U';' || c == U':');
        if (IsSentenceMark(c) || phraseMark) {
          // Takes in repeated marks and closing quotes or brackets: in 'Go." Now' the stop at 3
          // and the quote at 4 give the end 5.
          int32_t j = i + 1;
          while (j < limit && (IsSentenceMark(At(s, j)) || IsClosing(At(s, j)))) ++j;
          // A mark with no blank after it is inside the text: in "3.14" the stop at 2 is followed
          // by a digit, so the scan goes on from 3.
          if (j >= limit || IsBlank(At(s, j))) return j;
          i = j;
          continue;
        }
        // A paragraph end of a text ends the sentence too (on a page a
        // line break is only a line end).
        if (IsLineBreak(c) && !s.ReadingFromImage) return i;
        ++i;
      }
      return limit;
    }
  }
}

int32_t BasicUnitFinder::FindBeginOfUnit(const ReadingState& s, int32_t offset, int16_t unit) {
  if (offset <= 0 || offset >= s.ReadEnd) return 0;
  if (unit == kUnitHeading || unit == kUnitHighlight) return 0;
  if (unit == kUnitWord) {
    int32_t i = offset;
    while (i > 1 && !IsBlank(At(s, i - 1))) --i;
    return i;
  }
  // The begin is the last unit end at or before the offset.
  int32_t begin = 1;
  int32_t p = SkipWhitespace(s, 1);
  if (p == 0) return 1;
  begin = p;
  // For "One. Two. Six." and offset 7, the first end is 5 and the next begin 6; the end after
  // that, 10, lies past 7, so 6 is returned. Offset 5, the blank, still belongs to the unit that
  // begins at 1. The work grows with the text before the offset.
  while (true) {
    // A language run ends at the limit, which would give no steps to walk by, so sentences stand
    // in for it.
    int32_t e = FindEndOfUnit(s, p, unit == kUnitLanguageRun ? static_cast<int16_t>(kUnitSentence) : unit, false);
    if (e == 0 || e > offset) break;
    int32_t next = SkipWhitespace(s, e);
    if (next == 0 || next > offset) break;
    begin = next;
    p = next;
  }
  return begin;
}

// Needs WordStarts in ascending order. With starts 1, 5, 9, offset 6 lies before the third start
// and gives word 2; an offset before the first start, or an empty list, gives 1.
int32_t BasicUnitFinder::VirWordFromChar(const ReadingState& s, int32_t offset) {
  const auto& w = s.WordStarts;
  if (w.empty()) return 1;
  auto it = std::upper_bound(w.begin(), w.end(), offset);
  if (it == w.begin()) return 1;
  return static_cast<int32_t>(it - w.begin());
}

// With the same starts, word 2 gives 5 and word 4 gives the position just past the text; numbers
// below 1 give 1.
int32_t BasicUnitFinder::CharFromVirWord(const ReadingState& s, int32_t word) {
  const auto& w = s.WordStarts;
  if (word < 1) return 1;
  if (word > static_cast<int32_t>(w.size())) return s.ReadingStringLength + 1;
  return w[word - 1];
}

}  // namespace Reading
