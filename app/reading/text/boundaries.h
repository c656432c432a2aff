// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_BOUNDARIES_H
#define APP_READING_TEXT_BOUNDARIES_H

// Word, line and sentence boundaries.  An end finder answers the offset
// of the first character after the unit (the blank or line break after
// it, or the read limit); a begin finder the unit's first character.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/reading/text/readingtext.h"

namespace Reading {

// With join, a word hyphenated (hyphen-minus or not sign) across a single
// line end is one word.
int32_t FindBeginOfWord(ReadingText& rt, int32_t offset, bool join);
int32_t FindEndOfWord(ReadingText& rt, int32_t offset, bool join);

// Lines: line breaks on image pages; the rich-text box's visual lines in
// text documents (line breaks only without TextLines, for a browser page
// or an application's text).
int32_t FindBeginOfLine(ReadingText& rt, int32_t offset);
int32_t FindEndOfLine(ReadingText& rt, int32_t offset);
// 27 times the largest font size of a visual line of the text box (0
// without TextLines).
int16_t LineHeight(ReadingText& rt, int32_t line);

int32_t FindBeginOfSentence(ReadingText& rt, int32_t offset);
int32_t FindEndOfSentence(ReadingText& rt, int32_t offset);
// The full stop at the offset ends an abbreviation or an initial.
bool IsAbbreviationAt(const ReadingText& rt, int32_t offset);

// A word hyphenated across a line end as one word: the first hyphen
// (hyphen-minus or not sign) before the text's last two characters that
// line breaks follow goes, with the breaks and the next line's leading
// blanks.  Only that first one is joined.
std::u32string RemoveHyphen(std::u32string_view text);

}  // namespace Reading

#endif  // APP_READING_TEXT_BOUNDARIES_H
