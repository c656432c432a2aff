// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_POSITIONS_H
#define APP_READING_TEXT_POSITIONS_H

// Reading positions: a reading offset to the virtual word that holds it
// and back, each with a one-entry cache; a word's place on the page; the
// reading source setters; the 150-dpi scaling; the character conversions
// of recognised text (identities: text is Unicode).

#include <cstdint>
#include <string>
#include <string_view>

#include "app/reading/text/readingtext.h"

namespace Reading {

int32_t VirWordFromChar(ReadingText& rt, int32_t offset);
int32_t CharFromVirWord(ReadingText& rt, int32_t n);
void ResetWordPositionCache(ReadingText& rt);

// Top-left of a word in page pixels (its right edge past the last word);
// x and y stay untouched without a recognised page or for index < 0.
// halveForColorImage: the window shows the 150-dpi colour image.
void TextPositionInImage(ReadingText& rt, int32_t index, int32_t& x, int32_t& y,
                         bool halveForColorImage = false);
int32_t GetMajorTextEnd(const ReadingText& rt);
void SetReadingImageMode(ReadingText& rt);
void SetReadingTextMode(ReadingText& rt);

int16_t ScaleDownForColorImage(bool displaying150DpiColor, int16_t value);
int16_t ScaleUpForColorImage(bool displaying150DpiColor, int16_t value);

std::u32string ReplaceNonBreakingSpaces(std::u32string_view text);

// The words of a page's note that a selection in the note's text covers:
// the note's words follow one another from firstWord (a virtual word
// number), one for each run of characters between blanks.  selStart and
// selEnd are the selection's 0-based bounds in the text (equal: a caret).
struct NoteWords {
  int32_t start = 0, length = 0;
};
NoteWords NoteSelectionWords(std::u32string_view text, int32_t selStart, int32_t selEnd, int32_t firstWord);
std::u32string ToWesternCodePage(const ReadingText& rt, std::u32string_view text);
std::u32string ToWesternCodePageNoNulls(const ReadingText& rt, std::u32string_view text);

}  // namespace Reading

#endif  // APP_READING_TEXT_POSITIONS_H
