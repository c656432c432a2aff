// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_WORDNAVIGATION_H
#define CONTROLS_PAGEIMAGE_WORDNAVIGATION_H

// Moving the reading cursor over the word layer by line and by page, and
// the reading order of places on the page (for Tab).  A word's place is
// its first box (text-layer pixels); words without boxes are stepped over.
// Two words are on one line when the tops of their first boxes are equal.
// Table rows and cells count for Up and Down.  Every function takes a
// starting word (-1: the first word) and answers a word of the page, or
// the starting word when there is nowhere to go.  The layer must have
// words.

#include <cstdint>

#include "controls/pageimage/wordinfo.h"

namespace Docuvant {

int32_t LineStartWord(const CParsedTextResults& words, int32_t from);
int32_t LineEndWord(const CParsedTextResults& words, int32_t from);
int32_t WordAbove(const CParsedTextResults& words, int32_t from);
int32_t WordBelow(const CParsedTextResults& words, int32_t from);
// height: the window's height in text-layer pixels.
int32_t WordPageUp(const CParsedTextResults& words, int32_t from, int32_t height);
int32_t WordPageDown(const CParsedTextResults& words, int32_t from, int32_t height);

// -1 when a comes before b, 1 after, 0 at the same place: tops within
// tolerance are one line, read left to right.
int ReadingOrder(const Rect& a, const Rect& b, int32_t tolerance);

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_WORDNAVIGATION_H
