// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_GCIDE_H
#define OUTSIDE_LEXICAL_GCIDE_H

// One entry of the GNU Collaborative International Dictionary of English
// as its dictd database holds it, read into its parts: the headword, its
// syllables and accents ("Ex*per\"i*ment" becomes "Ex·per“i·ment": a middle
// dot between syllables, “ after the syllable with the main accent and ”
// after one with the second accent), the part of speech, the inflected
// and variant forms its head names ("pl. {Ponies}", "imp. {Ran}"), and the
// paragraphs of its senses with the dictionary's markup turned into text
// (accented letters written "[a^]" become "ă", cross references lose their
// braces, source notes such as "[1913 Webster]" are dropped).
//
// Entries of other dictd databases, which have no such head, read as a
// headword (the first line) and paragraphs.

#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

struct GcideParagraph {
  std::string text;
  bool quotation = false;  // a cited passage (set deep in the entry)
};

struct GcideEntry {
  std::string headword;      // as written ("Pony")
  std::string marked;        // with syllables and accents; "" when the entry has none
  std::string partOfSpeech;  // "n.", "v. i.", "a." ...; "" when none is given
  std::string head;          // the rest of the head paragraph, as text
  std::vector<std::string> forms;
  std::vector<GcideParagraph> paragraphs;
};

GcideEntry ParseGcideEntry(std::string_view text);

// The word an entry is of, accents included: its marked head without the
// marks ("Résumé" of "R'esum'e"), else its headword.
std::string SpelledHeadword(const GcideEntry& e);

// Puts first, keeping their order, the entries of the word as written,
// accents included, or of which it is an inflected form; then those of the
// word with other accents, hyphens or apostrophes; entries that only
// mention it (a horse entry that names the pony) follow.
void OrderGcideEntries(std::vector<GcideEntry>& entries, std::string_view word);

// The dictionary's markup in a piece of text: accented letters, braces,
// source notes, runs of blanks.
std::string GcideText(std::string_view text);

// "Ex*per\"i*ment" -> "Ex·per“i·ment" (UTF-8).
std::string GcideMarkedWord(std::string_view marks);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_GCIDE_H
