// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_HEADINGS_H
#define APP_READING_TEXT_HEADINGS_H

// The units not found in the characters alone: heading sections (short
// paragraphs with capitals), highlighted passages (from the highlighter
// runs) and language runs (from the language tags).  The heading and
// highlight finders leave the unit found in FoundUnitBegin/FoundUnitEnd.

#include <cstdint>

#include "app/reading/text/readingtext.h"

namespace Reading {

bool IsHeading(ReadingText& rt, int32_t begin, int32_t end);
int32_t FindPrevHeading(ReadingText& rt, int32_t offset);
int32_t FindNextHeading(ReadingText& rt, int32_t offset, bool wholeParagraph);
void AdvanceHeadingOrHighlight(ReadingText& rt, bool flag);

int32_t FindNextHighlight(ReadingText& rt, int32_t offset, bool includeCurrent);
int32_t FindNextHighlightInText(ReadingText& rt, int32_t offset, bool includeCurrent);
int32_t FindNextHighlightInImage(ReadingText& rt, int32_t offset, bool includeCurrent);
int32_t FindPrevHighlight(ReadingText& rt, int32_t offset);
int32_t FindPrevHighlightInText(ReadingText& rt, int32_t offset);
int32_t FindPrevHighlightInImage(ReadingText& rt, int32_t offset);

// kNoPosition or more when the text carries no further change.
int32_t NextLanguageChange(ReadingText& rt, int32_t offset);
int32_t FindEndOfLanguageRun(ReadingText& rt, int32_t offset);

}  // namespace Reading

#endif  // APP_READING_TEXT_HEADINGS_H
