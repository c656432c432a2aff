// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_PRONUNCIATIONS_H
#define APP_WORDREF_PRONUNCIATIONS_H

// The pronunciations of a word read from the entries of the lexical
// control: those that belong to the form asked for (the headword or one of
// its inflected or variant forms), with abbreviated variants ("-mĕnt”",
// which repeat only the syllables that differ) completed from the one
// before them, and repeats dropped.

#include <string>
#include <string_view>
#include <vector>

namespace WORDANELib {
struct LexEntry;
}

namespace LexicalModule {

// The pronunciations; form gets the written form that matched (left as it
// was when there is no entry).
std::vector<std::string> PronunciationsFromEntries(const std::vector<WORDANELib::LexEntry>& entries,
                                                   std::string_view word, std::string& form);

// A pronunciation cut after every "-", “ and ” but its first character.
std::vector<std::string> SplitPronunciationParts(std::string_view text);
// The abbreviated piece completed from the last pronunciation of the list.
std::string CompleteAbbreviatedPronunciation(std::string_view piece, bool leadingHyphen,
                                             bool trailingHyphen, const std::vector<std::string>& list);

}  // namespace LexicalModule

#endif  // APP_WORDREF_PRONUNCIATIONS_H
