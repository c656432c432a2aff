// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/readingtext.h"

#include <utility>

#include "platform/core/text.h"

namespace Reading {

void SetReadingString(ReadingText& rt, std::u32string_view text) {
  rt.ReadingString.assign(text);
  rt.ReadingStringLength = static_cast<int32_t>(rt.ReadingString.size());
  rt.ReadPos = 1;
  rt.ReadEnd = rt.ReadingStringLength + 1;
  rt.ReadingStringBuilt = true;
  rt.Paragraphs.ParagraphsBuilt = false;
  rt.Paragraphs.Scan = ParagraphScan{};
  rt.Positions = WordPositionCache{};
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
