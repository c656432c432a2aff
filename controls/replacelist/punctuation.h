// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_PUNCTUATION_H
#define CONTROLS_REPLACELIST_PUNCTUATION_H

// The punctuation that may stand around a word of a replacement list.  The
// sets are the Windows-1252 characters the list format was made for; a
// character of another script is never punctuation.

#include <cstdint>
#include <string_view>

namespace swaplex {

bool IsLeadingPunctuation(char32_t c);
bool IsTrailingPunctuation(char32_t c);

// Counts of a word: leading punctuation from its start, trailing from its
// end.  On a word made only of punctuation the two may overlap, so the core
// length (length minus both) can be negative.
struct PunctuationCounts {
  int32_t leading = 0;
  int32_t trailing = 0;
  int32_t core = 0;
};
PunctuationCounts CountPunctuation(std::u32string_view word);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_PUNCTUATION_H
