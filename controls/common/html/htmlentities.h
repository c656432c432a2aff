// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_HTML_HTMLENTITIES_H
#define CONTROLS_COMMON_HTML_HTMLENTITIES_H

// The one table of HTML character entities (the HTML 4 names) and the one
// decoder of character references: names, decimal and hexadecimal
// numbers, numbers 128 to 159 as the Western code page has them.  Pages
// are UTF-8 text, so a reference to any character keeps that character.

#include <cstddef>
#include <string>
#include <string_view>

namespace ctlcommon {

// The character an entity name stands for (case-sensitive), or 0.
char32_t EntityCode(std::string_view name);
// The entity of an 8-bit character of the Western code page ("&mdash;"
// for 151), or empty.
std::string_view EntityNameForByte(unsigned char byte);

// The character a reference names at text[pos] ("&..."), with its length;
// false when there is no known reference there.
bool DecodeReference(std::string_view text, std::size_t pos, char32_t& c, std::size_t& length);
// text with every known reference decoded, everything else as it stands.
std::string DecodeHtmlText(std::string_view text);

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_HTML_HTMLENTITIES_H
