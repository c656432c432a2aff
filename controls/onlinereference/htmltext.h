// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HTMLTEXT_H
#define CONTROLS_ONLINEREFERENCE_HTMLTEXT_H

// The text a reader sees in a word of a page: character references
// decoded (the HTML 4 names, decimal and hexadecimal numbers; numbers 128
// to 159 as the Western code page has them), everything else as it
// stands.  Pages are UTF-8 text here, so a reference to any character
// keeps that character.

#include <string>
#include <string_view>

namespace lexiqua {

std::string DecodeHtmlText(std::string_view text);

// The character a reference names at text[pos] ("&..."), with its length;
// false when there is no known reference there.
bool DecodeReference(std::string_view text, std::size_t pos, char32_t& c, std::size_t& length);

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_HTMLTEXT_H
