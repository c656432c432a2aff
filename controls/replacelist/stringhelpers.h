// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_STRINGHELPERS_H
#define CONTROLS_REPLACELIST_STRINGHELPERS_H

// The string helpers of the replacement list control.  Texts are UTF-8;
// lengths count characters.

#include <cstdint>
#include <string>
#include <string_view>

namespace swaplex {

// The word without its leading and trailing punctuation (punctuation.h);
// empty when nothing is left.  White space is not trimmed.
std::string StripPunctuation(std::string_view wordToStrip);

// Every run of white space becomes one space and every run of the digits
// 0 to 9 the single digit 9 ("Page  12 of\t345" -> "Page 9 of 9").
std::string MassageString(std::string_view stringToMassage);

// The edit distance with unit costs for insertion, deletion and
// substitution, case-sensitive.  When either text has 250 characters or
// more, the length of string1 (at most 32767).
int16_t GetStringDistance(std::string_view string1, std::string_view string2);

// Puts a space between words joined in mixed case ("sellsHotDogs" ->
// "sells Hot Dogs"), but not after a leading "Mc" ("McDonald").  Works
// token by token (tokenreader.h); the text between tokens is kept.
std::string SeparateMixedCase(std::string_view stringToChange, bool speechTags);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_STRINGHELPERS_H
