// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_COMMON_FIELDS_H
#define APP_COMMON_FIELDS_H

#include <string>
#include <string_view>

namespace NetworkModule {

// Field n (counted from 1) of text cut at every occurrence of separator,
// which is found without regard to letter case; the empty text when text
// has fewer than n fields; the whole text for n = 1 when the separator does
// not occur.
std::string Piece(std::string_view text, std::string_view separator, int n);

}  // namespace NetworkModule

#endif  // APP_COMMON_FIELDS_H
