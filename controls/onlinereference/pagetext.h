// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_PAGETEXT_H
#define CONTROLS_ONLINEREFERENCE_PAGETEXT_H

// A downloaded page made into the program's text (UTF-8), whatever its
// character set: the HTTP header's charset, else the page's own
// declaration, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252.  Zero bytes are dropped, so a stray one cannot cut the
// page short.

#include <string>
#include <string_view>

namespace lexiqua {

std::string PageToUtf8(std::string_view bytes, std::string_view headerCharset);

// Bytes that should be UTF-8 and may be Windows-1252 instead (an
// unescaped link title of an older page): valid UTF-8 stays, anything
// else is read as Windows-1252.
std::string LenientUtf8(std::string_view bytes);

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_PAGETEXT_H
