// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_ENTRYPAGES_H
#define OUTSIDE_LEXICAL_ENTRYPAGES_H

// The pages and answers the dictionary objects give: the entry page of a
// word in WordNet or in the Collaborative International Dictionary, the
// thesaurus page, and the thesaurus meanings the lexical control hands
// out.  A word the data does not know gives nothing (std::nullopt or an
// empty list).  An inflected form ("ran") is answered with the entries of
// its base form ("run"), the page naming the word first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/lexical/lexicon.h"

namespace zt::lexical {

std::optional<std::string> WordNetEntryPage(Lexicon& lexicon, std::string_view word,
                                            const std::string& fontTag);
std::optional<std::string> GcideEntryPage(Lexicon& lexicon, std::string_view word,
                                          const std::string& fontTag);
std::optional<std::string> ThesaurusPage(Lexicon& lexicon, std::string_view word,
                                         const std::string& fontTag);

struct ThesaurusMeaning {
  std::string text;                   // "(noun) a small horse"
  std::vector<std::string> synonyms;  // the other words of the sense
};
std::vector<ThesaurusMeaning> ThesaurusMeanings(Lexicon& lexicon, std::string_view word);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_ENTRYPAGES_H
