// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_TESTS_RTFTEXT_H
#define CONTROLS_ONLINEREFERENCE_TESTS_RTFTEXT_H

// Tests only: what an RTF text displays, one character per position as
// the rich-text box counts them (CR LF for a paragraph end, "\v" for a
// line break, tab, no-break space, U+FFFC for a picture), read with a
// reader of its own so the writer is checked against an independent
// count.

#include <cstdint>
#include <string>
#include <string_view>

namespace lexiqua::testing {

std::u32string RtfDisplayText(std::string_view rtf);
// The characters [position, position + length) as UTF-8.
std::string Slice(const std::u32string& text, int32_t position, int32_t length);

}  // namespace lexiqua::testing

#endif  // CONTROLS_ONLINEREFERENCE_TESTS_RTFTEXT_H
