// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/boundaries.h"

#include <algorithm>
#include <cmath>

#include "app/reading/text/paragraph.h"
#include "app/reading/text/units.h"

namespace Reading {
namespace {

// Finds where words, lines and sentences begin and end in ReadingString, by 1-based offsets. The
// word finders walk over characters and, on request, across a hyphenated line end; the line
// finders look for line breaks or ask TextLines where the box wraps. The sentence finders first
// take their bounds from the paragraph finders, which may build or extend the paragraph table in
// rt, and then look for sentence marks that IsAbbreviationAt does not reject. ReadLimit caps the
// end finders, so an end may be the limit itself.
int32_t LastPos(const ReadingText& rt) { return static_cast<int32_t>(rt.ReadingString.size()); }

bool IsSpaceOrTab(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsJoiningHyphen(char32_t c) { return c == U'-' || c == U'\u00AC'; }
bool IsSentenceMark(char32_t c) { return c == U'.' || c == U'?' || c == U'!'; }
bool IsClosing(char32_t c) { return c == U'"' || c == U'\'' || c == U')' || c == U']'; }

// Without a window the text's own image flag decides.
bool ShowsText(ReadingText& rt) {
  return rt.Near.Window ? rt.Near.Window->IsDisplayingText() : !rt.ReadingFromImage;
}

// Lines end at line breaks only: image pages, browser pages, an
// application's text, and a text without its box's layout.
bool LinesAreLineBreaks(ReadingText& rt) {
  if (rt.ReadingFromImage || !rt.Near.Lines) return true;
  ReadingWindow* w = rt.Near.Window;
  return w && (w->HoldsBrowserPage() || w->HasAttachedApp());
}

}  // namespace

// Looks from the character before offset, so an offset on a word's first letter answers itself and
// one on the blank after a word answers that word's start: in "ab cd", 4 gives 4 and 3 gives 1.
int32_t FindBeginOfWord(ReadingText& rt, int32_t offset, bool join) {
  if (offset <= 0) return 0;
  int32_t p = std::min(offset - 1, LastPos(rt));
  while (true) {
    if (p < 2) return 1;
    const char32_t c = CharAt(rt, p);
    // Control characters that are neither blanks nor line breaks count as part of the word.
    if (c > 32 || (!IsSpaceOrTab(c) && !IsLineBreakChar(c))) {
      --p;
      continue;
    }
    if (IsSpaceOrTab(c) || !join) return p + 1;
    // A line break: the word goes on before it when the previous line
    // ends with a hyphen and no empty line stands between.
    if (CountLineBreaksBack(rt, p) > 1) return p + 1;
    const int32_t q = SkipLineBreaksBack(rt, p);
    if (q > 0 && IsJoiningHyphen(CharAt(rt, q))) {
      p = q - 1;
      continue;
    }
    return p + 1;
  }
}

// Answers 0 for an offset outside the readable range. The character at offset itself is not
// tested, so in "ab cd" offsets 1 and 2 both give 3, the blank.
int32_t FindEndOfWord(ReadingText& rt, int32_t offset, bool join) {
  const int32_t limit = ReadLimit(rt, offset);
  if (offset <= 0 || offset >= limit) return 0;
  int32_t p = offset + 1;
  while (true) {
    if (p >= limit || p > LastPos(rt)) return limit;
    const char32_t c = CharAt(rt, p);
    if (IsSpaceOrTab(c)) return p;
    if (!IsLineBreakChar(c)) {
      ++p;
      continue;
    }
    // The hyphen must stand directly before the break; p is at least 2 here, so p - 1 is a valid
    // offset.
    if (!join || !IsJoiningHyphen(CharAt(rt, p - 1))) return p;
    if (CountLineBreaks(rt, p) > 1) return p;
    const int32_t next = SkipLineBreaks(rt, p);
    if (next >= limit) return limit;
    const int32_t first = SkipWhitespace(rt, next);
    if (first <= p) return limit;  // nothing readable after the line end
    // Scanning goes on in the next line, so a word may run over several hyphenated line ends.
    p = first;
  }
}

int32_t FindBeginOfLine(ReadingText& rt, int32_t offset) {
  if (LinesAreLineBreaks(rt)) {
    if (offset <= 1) return 1;
    for (int32_t p = std::min(offset, LastPos(rt)); p >= 1; --p) {
      if (IsLineBreakChar(CharAt(rt, p))) return p;
    }
    return 1;
  }
  TextLines& lines = *rt.Near.Lines;
  const int32_t line = lines.LineNumberAtPos(offset - 1);
  for (int32_t p = std::min(offset, LastPos(rt));; --p) {
    if (p < 2) return 1;
    if (IsLineBreakChar(CharAt(rt, p))) return p;
    // The character at p is still on an earlier visual line, so the line asked about begins at p +
    // 1, less its leading blanks.
    if (lines.LineNumberAtPos(p - 1) < line) return SkipWhitespace(rt, p + 1);
  }
}

int32_t FindEndOfLine(ReadingText& rt, int32_t offset) {
  const int32_t limit = ReadLimit(rt, offset);
  const int32_t last = std::min(limit - 1, LastPos(rt));
  if (LinesAreLineBreaks(rt)) {
    for (int32_t p = std::max(offset, 1); p <= last; ++p) {
      if (IsLineBreakChar(CharAt(rt, p))) return p;
    }
    return limit;
  }
  // The line of the caret before offset p is that of position p - 1; the
  // line ends where the caret after the character at p lands on the next
  // visual line, so a wrapping blank ends it.
  TextLines& lines = *rt.Near.Lines;
  const int32_t startLine = lines.LineNumberAtPos(offset - 1);
  // When "one two" wraps after its blank, caret position 4 is on the next line, so the answer is
  // 4, the blank.
  for (int32_t p = std::max(offset, 1); p <= last; ++p) {
    if (IsLineBreakChar(CharAt(rt, p))) return p;
    if (lines.LineNumberAtPos(p) > startLine) return p;
  }
  return limit;
}

int16_t LineHeight(ReadingText& rt, int32_t line) {
  if (!rt.Near.Lines) return 0;
  TextLines& lines = *rt.Near.Lines;
  const int32_t length = lines.TextLength();
  int32_t p = lines.LineStartPos(line);
  long largest = 1;
  // The line's first character is not examined; the first of the next
  // line is.
  do {
    ++p;
    const long size = std::lrint(lines.FontSizeAt(p));
    largest = std::max(largest, size);
  } while (p <= length && lines.LineNumberAtPos(p) == line);
  // Size 12 gives 324; from size 1214 on, the product would pass the 16-bit range and is capped.
  // The smallest answer with TextLines is 27, as largest starts at 1.
  return static_cast<int16_t>(std::min(27 * largest, 32767L));
}

// A sentence does not cross its paragraph's end or the read limit; without an earlier mark that
// bound is the answer.
int32_t FindEndOfSentence(ReadingText& rt, int32_t offset) {
  const int32_t bound = std::min(FindEndOfParagraph(rt, offset), ReadLimit(rt, offset));
  const int32_t origin = offset;
  const bool text = ShowsText(rt);
  int32_t p = std::max(offset, 1);
  while (true) {
    if (p >= bound || p > LastPos(rt)) return bound;
    const char32_t c = CharAt(rt, p);
    if (IsLineBreakChar(c)) {
      // In shown text an empty line ends the sentence even without a mark. The walk back drops the
      // blanks before it but does not pass the starting offset.
      if (text && CountLineBreaks(rt, p) >= 2) {
        for (int32_t q = p; q > origin;) {
          --q;
          if (!IsSpaceOrTab(CharAt(rt, q))) return q + 1;
        }
        return origin;
      }
      ++p;
      continue;
    }
    if (!IsSentenceMark(c)) {
      ++p;
      continue;
    }
    // Closing quotes and brackets stay with the sentence: after the mark in "Go." the end lies
    // past the quote.
    int32_t q = p + 1;
    while (q < bound && IsClosing(CharAt(rt, q))) ++q;
    if (q >= bound || q > LastPos(rt)) return bound;
    if (IsBlankChar(CharAt(rt, q))) {
      // The full stop in "Mr. Smith" is passed over and the scan goes on.
      if (c == U'.' && IsAbbreviationAt(rt, p)) {
        ++p;
        continue;
      }
      return q;
    }
    // No blank follows, as in 3.5, so the mark is inside a number or word.
    p = q + 1;
  }
}

// Walks back to the mark that ended the sentence before and answers the first non-blank after it,
// or the floor when there is none. In "Go on. He sat." offset 14 gives 8.
int32_t FindBeginOfSentence(ReadingText& rt, int32_t offset) {
  const int32_t floor = std::max(rt.ReadPos, FindBeginOfParagraph(rt, offset));
  const int32_t length = rt.ReadingStringLength;
  int32_t lastNonBlank = 0;
  int32_t p = std::min(offset, LastPos(rt) + 1);
  while (p > floor && IsClosing(CharAt(rt, p))) --p;
  // A mark at the starting place ends the sentence being sought, so it must not stop the walk.
  if (IsSentenceMark(CharAt(rt, p))) --p;
  for (; p > floor; --p) {
    const char32_t c = CharAt(rt, p);
    if (IsLineBreakChar(c)) continue;
    if (IsSentenceMark(c)) {
      int32_t q = p + 1;
      while (q < length && IsClosing(CharAt(rt, q))) {
        // The walk back has already taken these closers for text; the start moves past them, as
        // they belong to the sentence before.
        lastNonBlank = q + 1;
        ++q;
      }
      // lastNonBlank is 0 while only blanks have been seen, and then the mark has no sentence
      // after it yet.
      if (IsBlankChar(CharAt(rt, q)) && lastNonBlank != 0 &&
          !(c == U'.' && IsAbbreviationAt(rt, p))) {
        return SkipWhitespace(rt, lastNonBlank);
      }
      continue;
    }
    if (!IsSpaceOrTab(c)) lastNonBlank = p;
  }
  return floor;
}

// Compares the characters just before the full stop with the titles, case included, then looks at
// the word as a whole.
bool IsAbbreviationAt(const ReadingText& rt, int32_t offset) {
  const auto before = [&](int32_t count) {
    std::u32string s;
    for (int32_t p = offset - count; p < offset; ++p) s += CharAt(rt, p);
    return s;
  };
  if (offset > 3 && before(3) == U"Mrs") return true;
  if (offset > 2) {
    const std::u32string two = before(2);
    if (two == U"Dr" || two == U"Mr" || two == U"Ms" || two == U"St") return true;
  }
  bool other = false;
  int32_t q = 1;
  for (int32_t p = std::min(offset - 1, LastPos(rt)); p >= 1; --p) {
    const char32_t c = CharAt(rt, p);
    if (IsBlankChar(c)) {
      q = p;
      break;
    }
    if (c != U'.') {
      other = true;
    } else if (other) {
      // An earlier full stop with another character between, as at the last stop of "U.S.".
      return true;
    }
  }
  // A single letter after a blank is an initial: with the blank at 10 and the stop at 12 the
  // difference is 2.
  return offset - q < 3;
}

std::u32string RemoveHyphen(std::u32string_view text) {
  const std::size_t n = text.size();
  // Indexes are 0-based here, unlike the finders' offsets. "co-", a line break and "  op" give
  // "coop"; a text without such a hyphen comes back unchanged.
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (!IsJoiningHyphen(text[i]) || !IsLineBreakChar(text[i + 1])) continue;
    std::size_t rest = i + 1;
    while (rest < n && IsLineBreakChar(text[rest])) ++rest;
    while (rest < n && text[rest] == U' ') ++rest;
    std::u32string joined(text.substr(0, i));
    joined.append(text.substr(rest));
    return joined;
  }
  return std::u32string(text);
}

}  // namespace Reading
