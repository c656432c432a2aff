// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_ESCAPE_H
#define PLATFORM_RTF_ESCAPE_H

// Text written into RTF, the one way: the output is 7-bit ASCII that the
// reader (and word processors) read back as the same characters.
//
//   "\", "{", "}"             escaped with a backslash
//   printable ASCII           as it is
//   control characters        "\'hh"
//   Windows-1252 characters   "\'hh" when codePage, else as below
//   every other character     "\uN" (N a signed 16-bit number) and its
//                             fallback "?"s; beyond the BMP as two UTF-16
//                             units
//
// A writer that gives tabs, line ends or blanks a meaning of its own
// ("\tab ", "\~") writes them itself before it calls these.

#include <string>
#include <string_view>

namespace zt::rtf {

struct EscapeOptions {
  bool codePage = true;
  // The "?"s after each "\uN": the reader skips as many (its "\ucN").
  // With none, a blank ends the control word where plain text comes next.
  int fallbackChars = 1;
};

void AppendEscaped(std::string& out, char32_t c, const EscapeOptions& options = {});
// Each character of utf8; malformed bytes as U+FFFD.
void AppendEscaped(std::string& out, std::string_view utf8, const EscapeOptions& options = {});

}  // namespace zt::rtf

#endif  // PLATFORM_RTF_ESCAPE_H
