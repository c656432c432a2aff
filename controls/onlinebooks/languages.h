// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_LANGUAGES_H
#define CONTROLS_ONLINEBOOKS_LANGUAGES_H

// Language tags (RFC 1766, "en", "en-us", "it") and the Windows language
// identifiers the book infos carry (English 9, Italian 16 as primary
// languages; 0x0409 and 0x0410 as locale identifiers).

#include <cstdint>
#include <string>
#include <string_view>

namespace bibliant {

// The locale identifier of a tag (primary language of its first part, in
// the default sub-language, or the country's where one is known); 0 when
// the language is not known.  Letter case does not matter.
uint32_t LcidFromTag(std::string_view tag);

// The two-letter tag of a locale identifier's primary language (its low
// ten bits); empty when it is not known.
std::string TagFromLcid(uint32_t lcid);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_LANGUAGES_H
