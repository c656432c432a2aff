// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/urlencoding.h"

namespace zt::net {

// Percent-encodes text for queries and form bodies, and reads the scheme of a URL. Encoding works
// byte by byte, so a UTF-8 "é" becomes "%C3%A9". EncodeForm passes names and values through
// EncodeQueryValue, which keeps a "&" or "=" inside them apart from the separators.
std::string EncodeQueryValue(std::string_view utf8, bool blankAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else if (c == ' ' && blankAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Even an empty first field has written "=", so out is empty only before the first one.
    if (!out.empty()) out += '&';
    out += EncodeQueryValue(name);
    out += '=';
    out += EncodeQueryValue(value);
  }
  return out;
}

std::string UrlScheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return {};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    scheme += c;
  }
  return scheme;
}

}  // namespace zt::net
