// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/readingtext.h"

#include <utility>

#include "app/reading/text/paragraph.h"
#include "platform/core/text.h"

namespace Reading {

namespace {

// Keeps the reading string and the values derived from it in step. A new string drops the line
// sums and the paragraph scan, while an edit takes the touched lines out of the sums, changes the
// string and counts those lines again. Both then renew the length, the read range and the word
// caches through one helper.
bool EndsLine(char32_t c) { return c == 13 || c == 11 || c == 12; }

// The string's length, the read range and the word caches after a change.
void StringChanged(ReadingText& rt) {
  rt.ReadingStringLength = static_cast<int32_t>(rt.ReadingString.size());
  rt.ReadPos = 1;
  // An empty string gives ReadPos 1 and ReadEnd 1, an empty range.
  rt.ReadEnd = rt.ReadingStringLength + 1;
  rt.ReadingStringBuilt = true;
  rt.Positions = WordPositionCache{};
}

}  // namespace

void SetReadingString(ReadingText& rt, std::u32string_view text) {
  rt.ReadingString.assign(text);
  rt.Paragraphs.LineSums = LineLengthSums{};
  rt.Paragraphs.ParagraphsBuilt = false;
  rt.Paragraphs.Scan = ParagraphScan{};
  StringChanged(rt);
}

void ReplaceInReadingString(ReadingText& rt, std::size_t at, std::size_t removed,
                            std::u32string_view inserted) {
  std::u32string& s = rt.ReadingString;
  LineLengthSums& sums = rt.Paragraphs.LineSums;
  // The whole lines the edit touches, before and after it.
  std::size_t first = at, end = at + removed;
  while (first > 0 && !EndsLine(s[first - 1])) --first;
  while (end < s.size() && !EndsLine(s[end])) ++end;
  // Has to come before the replace, while first and end still bound the old lines. Putting "xyz"
  // for the b of "ab\rcd" takes out 2 characters and one line here, then adds 4 and one line
  // below.
  if (sums.Known) {
    const LineLengthSums before = CountLineLengths(std::u32string_view(s).substr(first, end - first));
    sums.Total -= before.Total;
    sums.Lines -= before.Lines;
  }
  s.replace(at, removed, inserted);
  if (sums.Known) {
    end = end - removed + inserted.size();
    const LineLengthSums after = CountLineLengths(std::u32string_view(s).substr(first, end - first));
    sums.Total += after.Total;
    sums.Lines += after.Lines;
  }
  StringChanged(rt);
  // Comes last, so that the new string, length and sums are in place; at is 0-based, the offset
  // passed on 1-based.
  paragraph::TextEdited(rt, static_cast<int32_t>(at) + 1);
}

LineLengthSums CountLineLengths(std::u32string_view text) {
  LineLengthSums sums;
  sums.Known = true;
  int64_t count = 0;
  for (const char32_t c : text) {
    if (EndsLine(c)) {
      if (count > 0) sums.Total += count, ++sums.Lines;
      count = 0;
    } else if (c == 9) {
      count += 4;
    } else if (c != 10) {
      ++count;
    }
  }
  if (count > 0) sums.Total += count, ++sums.Lines;
  return sums;
}

void SetReadingStringUtf8(ReadingText& rt, std::string_view utf8) {
  SetReadingString(rt, zt::text::Decode(utf8));
}

char32_t CharAt(const ReadingText& rt, int32_t offset) {
  if (offset < 1 || offset > static_cast<int32_t>(rt.ReadingString.size())) return 0;
  return rt.ReadingString[static_cast<std::size_t>(offset - 1)];
}

bool IsBlankChar(char32_t c) { return c == 9 || c == 10 || c == 11 || c == 13 || c == 32; }

bool IsLineBreakChar(char32_t c) { return c == 10 || c == 11 || c == 13; }

}  // namespace Reading
