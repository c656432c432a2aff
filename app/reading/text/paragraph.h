// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_PARAGRAPH_H
#define APP_READING_TEXT_PARAGRAPH_H

// Paragraph detection: the table of paragraph ends of the reading string,
// built on first demand: for text from line lengths and indents, for an
// image page from the geometry of its word layer's lines.  A text's table
// is built only as far as the finders ask, so reading the start of a long
// document waits for none of the rest.

#include <cstdint>
#include <string_view>

#include "app/reading/text/readingtext.h"

namespace paragraph {

using Reading::ReadingText;

// Builds the reading string when unbuilt, then the whole table.
void EnsureParagraphs(ReadingText& rt);
// The same, but the table only as far as its first entry past offset (or
// to its end when none is): every entry up to offset is in.
void EnsureParagraphsThrough(ReadingText& rt, int32_t offset);
// After an edit of the string from offset on (the window the same): the
// table is kept as far as its scan had come well before offset when it
// was made with the average line length that still holds, and scanned on
// from there; else it is made again.
void TextEdited(ReadingText& rt, int32_t offset);
// Rebuilds the table (the text method for a text window, else the image
// method); without a document it stays unbuilt.
void FindParagraphs(ReadingText& rt);
void FindTextParagraphs(ReadingText& rt);
void FindImageParagraphs(ReadingText& rt);

// Helpers (blank here includes the form feed).
int32_t WordLengthAt(const ReadingText& rt, int32_t offset);
int32_t FirstWordLength(std::u32string_view text);
bool EndsSentenceBefore(const ReadingText& rt, int32_t offset);
bool StartsLowerCase(std::u32string_view text);
// The leading number of a text (0 when none), as a list number.
double NumericValue(std::u32string_view text);

}  // namespace paragraph

namespace Reading {
int32_t FindEndOfParagraph(ReadingText& rt, int32_t offset);
int32_t FindBeginOfParagraph(ReadingText& rt, int32_t offset);
}  // namespace Reading

#endif  // APP_READING_TEXT_PARAGRAPH_H
