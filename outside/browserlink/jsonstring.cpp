// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/jsonstring.h"

#include <cstdint>

#include "platform/core/text.h"

namespace zt::browserlink {
namespace {

// The length of the valid UTF-8 sequence at s[i] (1 to 4); 0 when it is
// invalid; -1 when it is cut off by the end of s but valid so far.
int SequenceAt(std::string_view s, std::size_t i) {
  const unsigned char v = static_cast<unsigned char>(s[i]);
  if (v < 0x80) return 1;
  // The first byte alone fixes the length. 0x80 to 0xC1 and 0xF5 upwards give 0: they are
  // continuation bytes, starts of overlong two-byte forms, or lead past U+10FFFF.
  const int len = v >= 0xC2 && v <= 0xDF ? 2 : v >= 0xE0 && v <= 0xEF ? 3 : v >= 0xF0 && v <= 0xF4 ? 4 : 0;
  if (len == 0) return 0;
  for (int j = 1; j < len; ++j) {
    // Bytes are checked in order, so a bad byte that is present wins over a missing one: C3 before
    // '(' gives 0, C3 as the last byte gives -1.
    if (i + j >= s.size()) return -1;
    const unsigned char b = static_cast<unsigned char>(s[i + j]);
    if ((b & 0xC0) != 0x80) return 0;
    // The second byte has a narrower range after four leads: E0 and F0 would otherwise admit
    // overlong forms, ED surrogates, and F4 values above U+10FFFF.
    if (j == 1 && ((v == 0xE0 && b < 0xA0) || (v == 0xED && b > 0x9F) || (v == 0xF0 && b < 0x90) ||
                   (v == 0xF4 && b > 0x8F)))
      return 0;
  }
  return len;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHex4(std::string_view s, std::size_t at, char32_t* out) {
  // Exactly four digits must be there; *out is written only on success.
  if (at + 4 > s.size()) return false;
  char32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int h = HexValue(s[at + k]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<char32_t>(h);
  }
  *out = v;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string EncodeJsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::optional<std::string> DecodeJsonString(std::string_view json) {
  std::size_t i = 0;
  while (i < json.size() && IsBlank(json[i])) ++i;
  if (i >= json.size() || json[i] != '"') return std::nullopt;
  ++i;
  std::string out;
  for (;;) {
    if (i >= json.size()) return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(json[i]);
    if (c == '"') break;
    if (c < 0x20) return std::nullopt;
    if (c != '\\') {
      const int len = SequenceAt(json, i);
      // A character cut off by the end (-1) is refused like an invalid one (0), as a whole message
      // is expected here.
      if (len <= 0) return std::nullopt;
      out.append(json.substr(i, static_cast<std::size_t>(len)));
      i += static_cast<std::size_t>(len);
      continue;
    }
    if (++i >= json.size()) return std::nullopt;
    const char e = json[i++];
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        char32_t u = 0;
        if (!ReadHex4(json, i, &u)) return std::nullopt;
        i += 4;
        if (u >= 0xD800 && u <= 0xDBFF) {
          char32_t low = 0;
          if (i + 6 <= json.size() && json[i] == '\\' && json[i + 1] == 'u' &&
              ReadHex4(json, i + 2, &low) && low >= 0xDC00 && low <= 0xDFFF) {
            i += 6;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          } else {
            u = 0xFFFD;
          }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
          u = 0xFFFD;
        }
        zt::text::AppendUtf8(out, u);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  ++i;
  while (i < json.size() && IsBlank(json[i])) ++i;
  if (i != json.size()) return std::nullopt;
  return out;
}

std::string TakeWholeUtf8(std::string_view bytes, std::string* rest) {
  std::string out;
  out.reserve(bytes.size());
  // Cleared before bytes is read, so bytes must not be a view of *rest.
  rest->clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const int len = SequenceAt(bytes, i);
    // Only the end of the input gives -1, so nothing after the tail is lost. Put before the next
    // bytes, the tail completes its character.
    if (len < 0) {
      *rest = std::string(bytes.substr(i));
      break;
    }
    if (len == 0) {
      zt::text::AppendUtf8(out, 0xFFFD);
      // Just one byte is passed, so the next is tried as a start: C3 before '(' gives U+FFFD and
      // keeps the '('.
      ++i;
      continue;
    }
    out.append(bytes.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace zt::browserlink
