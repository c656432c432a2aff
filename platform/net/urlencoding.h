// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_URLENCODING_H
#define PLATFORM_NET_URLENCODING_H

// Percent-encoding of the values that go into a query or a form body, so
// that what the user typed reaches the site as typed: "AT&T" stays one
// value, "#" does not end the address, line breaks and non-ASCII letters
// travel as their UTF-8 bytes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::net {

// Letters, digits and "-._~" stay as they are; a blank becomes "+" (or
// "%20"); every other byte becomes "%" and two upper-case hex digits.
std::string EncodeQueryValue(std::string_view utf8, bool blankAsPlus = true);

// "name=value&name=value", both sides encoded as above (the form body of
// application/x-www-form-urlencoded).
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

// The scheme of an address in lower case ("https"), or "" when it has none.
std::string UrlScheme(std::string_view url);

}  // namespace zt::net

#endif  // PLATFORM_NET_URLENCODING_H
