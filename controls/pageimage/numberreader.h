// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_NUMBERREADER_H
#define CONTROLS_PAGEIMAGE_NUMBERREADER_H

// Bounded readers for the decimal numbers and box lists of the text layer
// and the parsed-text stream.  They never read past the end of the text and
// clamp numbers that do not fit 32 bits.

#include "controls/pageimage/wordinfo.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Docuvant {

// True when s[pos] starts a decimal number (a digit, or "-" and a digit).
bool IsDecimalStart(std::string_view s, std::size_t pos);

// Reads an optionally signed decimal number at pos and moves pos past it;
// 0 when there is none.
int32_t ReadDecimal(std::string_view s, std::size_t& pos);

// Reads boxes "l,t,r,b|l,t,r,b...": four numbers each separated by one byte
// of any kind, boxes joined by "|".  Stops after a box not followed by "|";
// a box cut short by the end of the text is dropped.
void ReadRects(std::string_view s, std::size_t& pos, std::vector<Rect>& out);

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_NUMBERREADER_H
