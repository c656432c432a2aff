// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/textutilities.h"

#include <array>
#include <cstring>

#include "controls/common/html/htmlentities.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Handles 8-bit Windows-1252 text: decoding entities, cleaning, comparing, escaping and reading
// numbers. Two 256-entry tables, built on first use and then only read, carry the case rules;
// LowerTable feeds lower-casing, ContainsNoCase and PrimaryTable, and CompareNoCase uses both.
// Bytes are cast to unsigned char before they index a table, because plain char may be negative.
// ReplaceEntities relies on DecodeEntity's 0 to tell what to remove, and the number readers stop
// at the first byte that does not fit.
const std::array<char, 256>& LowerTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char32_t c = zt::text::Cp1252Char(static_cast<unsigned char>(b));
      const char32_t lower = zt::text::ToLower(c);
      const int code = lower == c ? b : zt::text::Cp1252Code(lower);
      // Cp1252Code answers '?' for a character the code page lacks; such a byte keeps its own
      // value and is not turned into a question mark.
      t[static_cast<std::size_t>(b)] = static_cast<char>(code == '?' && lower != U'?' ? b : code);
    }
    return t;
  }();
  return table;
}

// Sort weight of a byte: letters with accents weigh as their base letter,
// case ignored; other bytes keep their order after the letters' places.
const std::array<uint16_t, 256>& PrimaryTable() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const unsigned char lower = static_cast<unsigned char>(LowerTable()[static_cast<std::size_t>(b)]);
      // The low four bits are left free for the accent mark set below: a and A weigh 0x610, a with
      // a grave accent 0x611. Shifted right by four, all three give 0x61.
      t[static_cast<std::size_t>(b)] = static_cast<uint16_t>(lower) << 4;
    }
    auto base = [&](const char* bytes, char letter) {
      for (const char* p = bytes; *p; ++p) {
        t[static_cast<unsigned char>(*p)] = static_cast<uint16_t>((static_cast<unsigned char>(letter) << 4) + 1);
      }
    };
    base("\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xE0\xE1\xE2\xE3\xE4\xE5\xE6", 'a');
    base("\xC7\xE7", 'c');
    base("\xD0\xF0", 'd');
    base("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
    base("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
    base("\xD1\xF1", 'n');
    base("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\x8C\x9C", 'o');
    base("\x8A\x9A\xDF", 's');
    base("\xDE\xFE", 't');
    base("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
    base("\xDD\xFD\xFF\x9F", 'y');
    base("\x8E\x9E", 'z');
    return t;
  }();
  return table;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

unsigned char DecodeEntity(std::string_view entity) {
  if (entity.size() >= 3 && entity[0] == '&' && entity[1] == '#' && entity.back() == ';') {
    std::size_t i = 2;
    int base = 10;
    if (i < entity.size() && (entity[i] == 'x' || entity[i] == 'X')) {
      base = 16;
      ++i;
    }
    uint32_t value = 0;
    for (; i < entity.size(); ++i) {
      const int d = HexDigit(entity[i]);
      // Ends at the semicolon, or earlier at a byte that is no digit of the base; &#65x; gives 65.
      if (d < 0 || d >= base) break;
      // The mask at each step keeps the value from overflowing and gives the same low 16 bits:
      // 65601 becomes 65.
      value = (value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d)) & 0xFFFF;
    }
    if (value == 0) return 0;
    if (value <= 255) return static_cast<unsigned char>(value);
    const int code = zt::text::Cp1252Code(static_cast<char32_t>(value));
    return static_cast<unsigned char>(code > 0 ? code : 0);
  }
  // A name of the one entity table whose character the code page has.
  if (entity.size() < 3 || entity[0] != '&' || entity.back() != ';') return 0;
  const char32_t c = ctlcommon::EntityCode(entity.substr(1, entity.size() - 2));
  const int code = c != 0 ? zt::text::Cp1252Code(c) : 0;
  // Unlike the numeric form, a name whose character has no byte gives 0, and ReplaceEntities
  // removes it.
  return static_cast<unsigned char>(code == '?' ? 0 : code);
}

void ReplaceEntities(std::string& text) {
  std::size_t amp = text.find('&');
  while (amp != std::string::npos) {
    const std::size_t semi = text.find(';', amp);
    if (semi == std::string::npos) break;
    const unsigned char byte = DecodeEntity(std::string_view(text).substr(amp, semi - amp + 1));
    if (byte != 0) {
      text.replace(amp, semi - amp + 1, 1, static_cast<char>(byte));
      // Goes on after the new byte: &amp;lt; becomes &lt; and stays so.
      amp = text.find('&', amp + 1);
    } else {
      text.erase(amp, semi - amp + 1);
      // The text after the gap has moved to amp, so the search starts there again. In "a & b; c"
      // everything from the ampersand to the semicolon is lost.
      amp = text.find('&', amp);
    }
  }
}

std::string Utf8ToAnsi(std::string_view utf8) { return zt::text::ToCp1252(utf8); }

void CleanText(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Dropped with no blank in their place: a line break between two words joins them.
    if (c == '\n' || c == '\r' || c == '\t') continue;
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  text = zt::text::RTrim(out);
}

char LowerAnsiChar(char c) { return LowerTable()[static_cast<unsigned char>(c)]; }

std::string LowerAnsi(std::string_view text) {
  std::string out(text);
  const auto& t = LowerTable();
  for (char& c : out) c = t[static_cast<unsigned char>(c)];
  return out;
}

bool ContainsNoCase(std::string_view text, std::string_view lowered) {
  if (lowered.empty()) return true;
  if (lowered.size() > text.size()) return false;
  const auto& t = LowerTable();
  const char first = lowered[0];
  const std::size_t last = text.size() - lowered.size();
  for (std::size_t i = 0; i <= last; ++i) {
    if (t[static_cast<unsigned char>(text[i])] != first) continue;
    std::size_t k = 1;
    while (k < lowered.size() && t[static_cast<unsigned char>(text[i + k])] == lowered[k]) ++k;
    if (k == lowered.size()) return true;
  }
  return false;
}

// Three passes in turn: base letters, then length, then accents. For "cafe" against "Café" the
// first two tie and the third gives 101 - 233 = -132, so the plain text sorts first. An accent
// thus matters only between texts of equal length, and zero means equal apart from case.
int CompareNoCase(std::string_view a, std::string_view b) {
  const auto& p = PrimaryTable();
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int d = (p[static_cast<unsigned char>(a[i])] >> 4) - (p[static_cast<unsigned char>(b[i])] >> 4);
    if (d != 0) return d;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Equal letters: the accents decide, so that the order is total on texts
  // that differ only in them.
  for (std::size_t i = 0; i < n; ++i) {
    const int d = static_cast<unsigned char>(LowerAnsiChar(a[i])) -
                  static_cast<unsigned char>(LowerAnsiChar(b[i]));
    if (d != 0) return d;
  }
  return 0;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // memcmp is not called for empty views, whose data may be null.
  const int d = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (d != 0) return d;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
        c == '_' || c == '.' || c == '*') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The plus sign is not in the list and stays, while a blank becomes %20: "a/b c" gives
// "a%2fb%20c".
std::string EncodeSearchText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::string_view kReserved = " /?:;&@=#%><{}[]\"'`^~\\|";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    if (kReserved.find(ch) != std::string_view::npos) {
      const unsigned char c = static_cast<unsigned char>(ch);
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string ReplaceBytes(std::string_view text, std::string_view find, std::string_view with) {
  // An empty find would match at pos for ever without moving on.
  if (find.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = text.find(find, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    out.append(with);
    // Goes on behind the match in the source, so the inserted text is not searched: "aaa" with
    // "aa" replaced by "b" gives "ba".
    pos = at + find.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string AfterLastSlash(std::string_view text, bool backslashToo) {
  const std::size_t at = backslashToo ? text.find_last_of("/\\") : text.rfind('/');
  return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

long long ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Checked before the multiplication: at 2^50 or less, ten times the value plus nine still
    // fits. Further digits are dropped, so a longer number yields its leading digits.
    if (v > (1LL << 50)) break;  // far beyond any count the services give
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

unsigned long ParseHex(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  unsigned long v = 0;
  for (; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) break;
    // Only the last eight digits survive: 123456789 gives 0x23456789. A 0x prefix is not skipped;
    // reading stops at the x and the result is 0.
    v = ((v << 4) | static_cast<unsigned long>(d)) & 0xFFFFFFFFul;
  }
  return v;
}

}  // namespace bibliant
