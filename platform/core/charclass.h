// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_CHARCLASS_H
#define PLATFORM_CORE_CHARCLASS_H

// The one place that says what white space, a digit and a hex digit are.
// Formats with an ASCII grammar (RTF, HTML, numbers in settings) use the
// ASCII forms; text a person wrote uses IsWhiteSpace, which knows the
// blanks of every script.  Letters and digits of every script are in
// text.h.

namespace zt::chars {

// Blank, tab, line feed, vertical tab, form feed, carriage return: what the
// C locale's isspace accepts.
constexpr bool IsAsciiSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Unicode's White_Space characters.
constexpr bool IsWhiteSpace(char32_t c) {
  return IsAsciiSpace(c) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

constexpr bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// 0-15 for a hex digit, else -1.
constexpr int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace zt::chars

#endif  // PLATFORM_CORE_CHARCLASS_H
