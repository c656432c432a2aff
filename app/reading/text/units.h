// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_UNITS_H
#define APP_READING_TEXT_UNITS_H

// Reading units: the read-by texts, the limit up to which text at an
// offset may be read, the dispatch of a unit
// code to its finders, and the blank and line-break helpers every finder
// uses.  The character-class tests are app/common/charcodes.h.

#include <cstdint>
#include <string_view>

#include "app/reading/text/readingtext.h"

namespace Reading {

// The unit of a read-by text ("Word" ... "Highlight", case-sensitive);
// any other text is the sentence unit.
int16_t ReadingUnitFromText(std::string_view readBy);

int32_t ReadLimit(const ReadingText& rt, int32_t offset);
int32_t ReadLimitNoSelection(const ReadingText& rt, int32_t offset);

// The end of the unit that begins at or holds the offset; 0 when none.
int32_t FindEndOfUnit(ReadingText& rt, int32_t offset, int16_t unit, bool useSelectionLimit);
// The begin of the unit that holds the offset; 0 when none.
int32_t FindBeginOfUnit(ReadingText& rt, int32_t offset, int16_t unit);

int32_t SkipWhitespace(const ReadingText& rt, int32_t offset);
int32_t SkipWhitespaceToEnd(const ReadingText& rt, int32_t offset);
int32_t SkipWhitespaceBack(const ReadingText& rt, int32_t offset);
int32_t SkipWhitespaceBackIn(std::u32string_view text, int32_t offset);
int32_t SkipLineBreaks(const ReadingText& rt, int32_t offset);
int32_t SkipLineBreaksBack(const ReadingText& rt, int32_t offset);
int32_t CountLineBreaks(const ReadingText& rt, int32_t offset);
int32_t CountLineBreaksBack(const ReadingText& rt, int32_t offset);
int32_t FindNextBlank(const ReadingText& rt, int32_t offset);
bool IsBlankFrom(const ReadingText& rt, int32_t offset);

}  // namespace Reading

#endif  // APP_READING_TEXT_UNITS_H
