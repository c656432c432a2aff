// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/units.h"

#include <algorithm>

#include "app/reading/text/boundaries.h"
#include "app/reading/text/headings.h"
#include "app/reading/text/paragraph.h"
#include "app/reading/text/phrases.h"
#include "platform/core/errors.h"

namespace Reading {
namespace {

// The string's last offset, so that no scan reads past it whatever the
// limits the engine set.
int32_t Last(const ReadingText& rt) { return static_cast<int32_t>(rt.ReadingString.size()); }

// The order counts: a vertical tab (11) pairs with a 13 or 10 after it, not before it. Two equal
// characters are no pair, so "\r\r" is two breaks.
bool IsPairedBreak(char32_t first, char32_t second) {
  return (first == 13 && second == 10) || (first == 10 && second == 13) ||
         (first == 11 && (second == 13 || second == 10));
}

}  // namespace

// A language run has no text of its own here, so it cannot be chosen this way. Text that matches
// nothing becomes a sentence, and callers get no sign of it.
int16_t ReadingUnitFromText(std::string_view readBy) {
  if (readBy == "Word") return kUnitWord;
  if (readBy == "Phrase") return kUnitPhrase;
  if (readBy == "Line") return kUnitLine;
  if (readBy == "Paragraph") return kUnitParagraph;
  if (readBy == "Heading") return kUnitHeading;
  if (readBy == "Highlight") return kUnitHighlight;
  return kUnitSentence;
}

// The limit is the first offset no longer read. On an image page an offset before MajorTextEnd
// stops there, and one at or after it runs on to ReadEnd. With MajorTextEnd 6 and ReadEnd 11,
// offset 3 gives 6 and offset 6 gives 11.
int32_t ReadLimit(const ReadingText& rt, int32_t offset) {
  if (!rt.ReadingFromImage || offset >= rt.MajorTextEnd) return rt.ReadEnd;
  // A saved selection that ends before MajorTextEnd keeps its own nearer end. Without this line,
  // reading a selection would run past it.
  if (rt.SavedSelLength > 0 && rt.ReadEnd < rt.MajorTextEnd) return rt.ReadEnd;
  return rt.MajorTextEnd;
}

int32_t ReadLimitNoSelection(const ReadingText& rt, int32_t offset) {
  // Unlike ReadLimit, an offset equal to MajorTextEnd still belongs to the part before it.
  // FindEndOfUnit then sees offset and limit equal and returns 0, where the selection limit would
  // let it go on.
  if (!rt.ReadingFromImage || rt.MajorTextEnd < offset) return rt.ReadEnd;
  return rt.MajorTextEnd;
}

// Picks the finder for the unit once the offset is known to lie before the limit. 0 means no
// answer and is no valid offset, since offsets count from 1; it is also the value given to
// GuardValue for a failed search.
int32_t FindEndOfUnit(ReadingText& rt, int32_t offset, int16_t unit, bool useSelectionLimit) {
  return zt::GuardValue("FindEndOfUnit", int32_t{0}, [&]() -> int32_t {
    const int32_t limit =
        useSelectionLimit ? ReadLimit(rt, offset) : ReadLimitNoSelection(rt, offset);
    if (offset <= 0 || offset >= limit) return 0;
    switch (unit) {
      case kUnitWord: return FindEndOfWord(rt, offset, true);
      case kUnitPhrase: return FindEndOfPhrase(rt, offset);
      case kUnitLine: return FindEndOfLine(rt, offset);
      case kUnitParagraph: return FindEndOfParagraph(rt, offset);
      // For headings and highlights the result is where the next one begins, which serves as the
      // end of the current unit. Both finders also leave the range they found in FoundUnitBegin
      // and FoundUnitEnd.
      case kUnitHeading: return FindNextHeading(rt, offset, false);
      case kUnitHighlight: return FindNextHighlight(rt, offset, false);
      case kUnitLanguageRun: return FindEndOfLanguageRun(rt, offset);
      default: return FindEndOfSentence(rt, offset);
    }
  });
}

int32_t FindBeginOfUnit(ReadingText& rt, int32_t offset, int16_t unit) {
  return zt::GuardValue("FindBeginOfUnit", int32_t{0}, [&]() -> int32_t {
    // Going back needs no reading limit, so just ReadEnd is checked. On an image page an offset
    // past MajorTextEnd is still accepted.
    if (offset <= 0 || offset >= rt.ReadEnd) return 0;
    switch (unit) {
      case kUnitWord: return FindBeginOfWord(rt, offset, true);
      case kUnitPhrase: return FindBeginOfPhrase(rt, offset);
      case kUnitLine: return FindBeginOfLine(rt, offset);
      case kUnitParagraph: return FindBeginOfParagraph(rt, offset);
      case kUnitHeading: return FindPrevHeading(rt, offset);
      case kUnitHighlight: return FindPrevHighlight(rt, offset);
      // Language runs and unknown codes end up here and get the begin of the sentence.
      default: return FindBeginOfSentence(rt, offset);
    }
  });
}

// There are three kinds of result: 0 for an offset out of range, the first offset that is not
// blank, or the limit when only blanks remain. The limit can be one past the last character, so
// callers must compare before reading there.
int32_t SkipWhitespace(const ReadingText& rt, int32_t offset) {
  const int32_t limit = ReadLimit(rt, offset);
  if (offset <= 0 || offset >= limit) return 0;
  const int32_t last = std::min(limit - 1, Last(rt));
  for (int32_t p = offset; p <= last; ++p) {
    if (!IsBlankChar(CharAt(rt, p))) return p;
  }
  return limit;
}

int32_t SkipWhitespaceToEnd(const ReadingText& rt, int32_t offset) {
  const int32_t length = rt.ReadingStringLength;
  if (offset <= 0 || offset >= length) return 0;
  const int32_t last = std::min(length, Last(rt));
  for (int32_t p = offset; p <= last; ++p) {
    if (!IsBlankChar(CharAt(rt, p))) return p;
  }
  // The last character is itself part of the scan, so a result equal to the length can mean that
  // it is not blank or that only blanks were found.
  return length;
}

int32_t SkipWhitespaceBack(const ReadingText& rt, int32_t offset) {
  if (offset <= 0 || offset >= rt.ReadEnd) return 0;
  // The scan stops before offset 1, so a text whose only character before the blanks is at 1 gives
  // 0, the same as finding nothing.
  for (int32_t p = std::min(offset, Last(rt)); p > 1; --p) {
    if (!IsBlankChar(CharAt(rt, p))) return p;
  }
  return 0;
}

int32_t SkipWhitespaceBackIn(std::u32string_view text, int32_t offset) {
  const auto length = static_cast<int32_t>(text.size());
  // An offset past the end is brought back to the last character: for "xy  " and 9 the scan starts
  // at 4 and stops at 2. Offsets count from 1 and the view from 0, hence the p - 1 below.
  for (int32_t p = std::min(offset, length); p > 1; --p) {
    if (!IsBlankChar(text[static_cast<std::size_t>(p - 1)])) return p;
  }
  return 0;
}

int32_t SkipLineBreaks(const ReadingText& rt, int32_t offset) {
  const int32_t limit = ReadLimit(rt, offset);
  // Here an offset of 0 or less gives the limit and not 0, unlike SkipWhitespace, so callers
  // cannot test for 0 to notice a bad offset.
  if (offset <= 0) return limit;
  const int32_t last = std::min(limit - 1, Last(rt));
  for (int32_t p = offset; p <= last; ++p) {
    if (!IsLineBreakChar(CharAt(rt, p))) return p;
  }
  return limit;
}

int32_t SkipLineBreaksBack(const ReadingText& rt, int32_t offset) {
  // There is no check against ReadEnd, unlike SkipWhitespaceBack; an offset past the string simply
  // starts at its last character.
  for (int32_t p = std::min(offset, Last(rt)); p > 1; --p) {
    if (!IsLineBreakChar(CharAt(rt, p))) return p;
  }
  return 0;
}

int32_t CountLineBreaks(const ReadingText& rt, int32_t offset) {
  if (offset <= 0) return 0;
  const int32_t last = std::min(ReadLimit(rt, offset) - 1, Last(rt));
  int32_t count = 0;
  int32_t p = offset;
  while (p <= last && IsLineBreakChar(CharAt(rt, p))) {
    ++count;
    // A pair is stepped over as one break. For "\r\n\r\n" at 6 to 9, p goes 6, 8, 10 and the count
    // is 2. The check of p + 1 comes first so that the second character is read only within the
    // limit.
    p += (p + 1 <= last && IsPairedBreak(CharAt(rt, p), CharAt(rt, p + 1))) ? 2 : 1;
  }
  return count;
}

int32_t CountLineBreaksBack(const ReadingText& rt, int32_t offset) {
  int32_t count = 0;
  int32_t p = std::min(offset, Last(rt));
  while (p > 1 && IsLineBreakChar(CharAt(rt, p))) {
    ++count;
    // Walking back, the earlier character is at p - 1 and must be passed first, since the order
    // decides what is a pair. Offset 1 is left out, so a break of two characters at 1 and 2 is
    // counted once, through its second character.
    p -= (p - 1 > 1 && IsPairedBreak(CharAt(rt, p - 1), CharAt(rt, p))) ? 2 : 1;
  }
  return count;
}

int32_t FindNextBlank(const ReadingText& rt, int32_t offset) {
  const int32_t length = rt.ReadingStringLength;
  if (offset <= 0 || offset >= length) return 0;
  // The search starts after the given offset, so a blank at the offset itself is not reported. If
  // none follows, the result is the length of the text.
  for (int32_t p = offset + 1; p < length && p <= Last(rt); ++p) {
    if (IsBlankChar(CharAt(rt, p))) return p;
  }
  return length;
}

bool IsBlankFrom(const ReadingText& rt, int32_t offset) {
  const int32_t last = std::min(ReadLimit(rt, offset) - 1, Last(rt));
  // An offset below 1 is raised to 1. One at or past the limit leaves nothing to look at, and the
  // answer is true.
  for (int32_t p = std::max(offset, 1); p <= last; ++p) {
    // Codes up to 32 count as blank, control characters included. A no-break space, code 160,
    // counts as text.
    if (CharAt(rt, p) > 32) return false;
  }
  return true;
}

}  // namespace Reading
