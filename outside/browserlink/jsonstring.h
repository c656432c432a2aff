// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_BROWSERLINK_JSONSTRING_H
#define OUTSIDE_BROWSERLINK_JSONSTRING_H

// The one kind of JSON the native-messaging host speaks with the browser:
// a message that is a single JSON string.

#include <optional>
#include <string>
#include <string_view>

namespace zt::browserlink {

// The text (valid UTF-8) as a JSON string, quotes included; control
// characters, '"' and '\' escaped.
std::string EncodeJsonString(std::string_view utf8);

// The UTF-8 text of a message that is one JSON string (blanks around it
// allowed); nullopt for anything else: another value, a bad escape, a raw
// control character, invalid UTF-8, text after the string.  A lone
// surrogate escape becomes U+FFFD.
std::optional<std::string> DecodeJsonString(std::string_view json);

// The longest prefix of bytes that ends on a whole UTF-8 character, with
// invalid bytes replaced by U+FFFD; the cut-off tail (at most three bytes
// of one character) is left in *rest.
std::string TakeWholeUtf8(std::string_view bytes, std::string* rest);

}  // namespace zt::browserlink

#endif  // OUTSIDE_BROWSERLINK_JSONSTRING_H
