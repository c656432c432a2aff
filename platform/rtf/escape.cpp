// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/escape.h"

#include <cstdint>

#include "platform/core/text.h"

namespace zt::rtf {
namespace {

void AppendHexByte(std::string& out, unsigned b) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\'";
  out += kHex[(b >> 4) & 15];
  out += kHex[b & 15];
}

void AppendUnit(std::string& out, uint32_t unit, int fallbackChars) {
  out += "\\u";
  // The number is signed: U+FFFD is written as -3.
  out += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit)));
  if (fallbackChars > 0) out.append(static_cast<std::size_t>(fallbackChars), '?');
}

// Whether out ends inside a "\uN" that nothing has ended yet: a digit or
// a blank written next would be taken into it.
bool EndsInOpenUnicode(const std::string& out) {
  std::size_t i = out.size();
  while (i > 0 && out[i - 1] >= '0' && out[i - 1] <= '9') --i;
  if (i == out.size()) return false;
  if (i > 0 && out[i - 1] == '-') --i;
  if (i == 0 || out[i - 1] != 'u') return false;
  --i;
  std::size_t slashes = 0;
  while (i > 0 && out[i - 1] == '\\') {
    --i;
    ++slashes;
  }
  // An even run is escaped backslashes, so the "u" after it is ordinary text.
  return slashes % 2 == 1;
}

}  // namespace

void AppendEscaped(std::string& out, char32_t c, const EscapeOptions& options) {
  const bool plain = c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
  if (plain && EndsInOpenUnicode(out)) out += ' ';
  if (c == '\\' || c == '{' || c == '}') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c < 0x20) {
    AppendHexByte(out, static_cast<unsigned>(c));
  } else if (c < 0x7F) {
    out += static_cast<char>(c);
  } else if (const int code = options.codePage ? zt::text::Cp1252Code(c) : '?'; code != '?') {
    AppendHexByte(out, static_cast<unsigned>(code));
  } else if (c > 0xFFFF && c <= 0x10FFFF) {
    // U+1F600 leaves 0xF600, which gives the units 0xD83D and 0xDE00, written as -10179 and -8704.
    const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
    AppendUnit(out, 0xD800 + (v >> 10), options.fallbackChars);
    AppendUnit(out, 0xDC00 + (v & 0x3FF), options.fallbackChars);
  } else {
    AppendUnit(out, c > 0x10FFFF ? 0xFFFD : static_cast<uint32_t>(c), options.fallbackChars);
  }
}

void AppendEscaped(std::string& out, std::string_view utf8, const EscapeOptions& options) {
  for (const char32_t c : zt::text::Decode(utf8)) AppendEscaped(out, c, options);
}

}  // namespace zt::rtf
