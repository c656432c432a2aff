// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/text.h"

#include <algorithm>
#include <array>

namespace zt::text {
namespace {

// Handles UTF-8 text by character rather than by byte, and converts it to and from Windows-1252.
// Reading goes through Next, which advances a byte index and turns malformed input into U+FFFD;
// writing goes through AppendUtf8. Positions are turned into byte offsets by walking from the
// start, so they cost time in proportion to the text. Character classes and case use plain
// arithmetic for ASCII and binary search in the included range and mapping tables for the rest.
// Comparison without regard to case takes the lower case of the upper case of both sides.
struct CharRange {
  char32_t first, last;
};
// One case mapping. Characters without an entry map to themselves, so a table needs only those
// that change.
struct CharMap {
  char32_t from, to;
};

#include "platform/core/unicodetables.inc"

// The table must be sorted by first and its ranges must not overlap, or the binary search goes
// wrong. Both ends of a range are included.
template <std::size_t N>
bool InRanges(const CharRange (&table)[N], char32_t c) {
  const CharRange* end = table + N;
  // Finds the first range starting after c; the one before it is the only range that can hold c.
  // With ranges 10-20 and 30-40, c = 25 finds 30-40, steps back to 10-20 and fails, as 25 is above
  // 20.
  const CharRange* it = std::upper_bound(
      table, end, c, [](char32_t v, const CharRange& r) { return v < r.first; });
  if (it == table) return false;
  --it;
  return c <= it->last;
}

// The table must be sorted by from. lower_bound gives the first entry not below c, which may be a
// different character or the end, so both are checked before it is used.
template <std::size_t N>
char32_t Mapped(const CharMap (&table)[N], char32_t c) {
  const CharMap* end = table + N;
  const CharMap* it = std::lower_bound(
      table, end, c, [](const CharMap& m, char32_t v) { return m.from < v; });
  if (it != end && it->from == c) return it->to;
  return c;
}

// Decodes one character at s[i], advancing i; malformed input gives U+FFFD
// and consumes one byte.
char32_t Next(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t c = 0;
  // The leading bits of the first byte give the length, and the remaining bits start the value. A
  // stray continuation byte (10xxxxxx) fits no case and is replaced.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text is caught here, before its missing bytes would be
  // read.
  if (i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the first byte is consumed, so a good character right after a broken sequence is
      // still decoded.
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC,
    // the euro sign.
    c = (c << 6) | (b & 0x3F);
  }
  // Smallest value that needs each length, indexed by len. It rejects overlong forms: C0 80
  // decodes to 0, below the 0x80 that two bytes require.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return c;
}

// Byte offset of the character with 0-based index idx (or s.size()).
std::size_t ByteOffset(std::string_view s, std::size_t idx) {
  // Each step decodes one character, malformed bytes included, so the offsets agree with Length
  // and Decode. An idx beyond the end stops at s.size(), which callers can pass to substr without
  // an exception.
  std::size_t i = 0;
  while (idx > 0 && i < s.size()) {
    Next(s, i);
    --idx;
  }
  return i;
}

// Applies map to each character and encodes the results. The output may differ in length from the
// input, both through the mapping and because a malformed byte becomes the three bytes of U+FFFD.
template <typename Map>
std::string MapChars(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      // The result is stored as a single byte, so map must keep ASCII within ASCII, as the maps
      // passed in this file do.
      out.push_back(static_cast<char>(map(b)));
      ++i;
      continue;
    }
    AppendUtf8(out, map(Next(s, i)));
  }
  return out;
}

// 0x80-0x9F of Windows-1252; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Surrogates and values above 0x10FFFF have no UTF-8 form and are written as U+FFFD, so what is
// appended is well formed. The bits are split into groups of six from the right: 0x20AC gives E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  DecodeInto(utf8, out);
  return out;
}

void DecodeInto(std::string_view utf8, std::u32string& out) {
  out.clear();
  // A character takes at least one byte, so this is room enough and the loop does not reallocate.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) out.push_back(Next(utf8, i));
}

std::string Encode(std::u32string_view chars) {
  std::string out;
  // Exact for ASCII only; other characters take two to four bytes and the string grows as needed.
  out.reserve(chars.size());
  for (char32_t c : chars) AppendUtf8(out, c);
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // The number of bytes consumed is what tells a genuine U+FFFD from a replacement, as both
    // decode to the same value.
    const std::size_t before = i;
    const char32_t c = Next(bytes, i);
    if (c == 0xFFFD) {
      // A real U+FFFD is three bytes EF BF BD; a replacement is one byte.
      if (i - before != 3) return false;
    }
  }
  return true;
}

std::size_t Length(std::string_view utf8) {
  std::size_t n = 0, i = 0;
  while (i < utf8.size()) {
    Next(utf8, i);
    ++n;
  }
  return n;
}

std::string Mid(std::string_view s, std::size_t start1) {
  // A start of 0 counts as 1, which also keeps the subtraction below from wrapping round.
  if (start1 < 1) start1 = 1;
  return std::string(s.substr(ByteOffset(s, start1 - 1)));
}

std::string Mid(std::string_view s, std::size_t start1, std::size_t count) {
  if (start1 < 1) start1 = 1;
  const std::size_t from = ByteOffset(s, start1 - 1);
  const std::string_view rest = s.substr(from);
  // count is measured from the start of rest, not of s. For "héllo", start 2 and count 3, rest is
  // "éllo" and its first three characters take 4 bytes, giving "éll".
  return std::string(rest.substr(0, ByteOffset(rest, count)));
}

std::string Left(std::string_view s, std::size_t count) {
  return std::string(s.substr(0, ByteOffset(s, count)));
}

std::string Right(std::string_view s, std::size_t count) {
  const std::size_t n = Length(s);
  // Besides returning the whole text, this keeps n - count from wrapping below zero.
  if (count >= n) return std::string(s);
  return std::string(s.substr(ByteOffset(s, n - count)));
}

bool IsLetter(char32_t c) {
  // Setting bit 0x20 turns A-Z into a-z, so one range test covers both. The neighbours stay
  // outside: '@' becomes 0x60 and '[' becomes 0x7B.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return InRanges(kLetterRanges, c);
}
bool IsDigit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return InRanges(kDigitRanges, c);
}
bool IsLower(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return InRanges(kLowerRanges, c);
}
bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return InRanges(kUpperRanges, c);
}
// Maps one character to one character, so a case change that needs several characters cannot be
// expressed. ToUpper has the same limit.
char32_t ToLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return Mapped(kToLower, c);
}
char32_t ToUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  return Mapped(kToUpper, c);
}

std::string LCase(std::string_view s) { return MapChars(s, ToLower); }
std::string UCase(std::string_view s) { return MapChars(s, ToUpper); }

std::string Fold(std::string_view s) {
  // The names folded most (tools, keys, controls, on every command-state
  // lookup) are ASCII, whose fold is its lower case, byte by byte.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string ascii(s);
    for (char& c : ascii)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return ascii;
  }
  // Lower case of the upper case, so that pairs like the two Greek sigmas
  // and the Kelvin sign fold together.
  return MapChars(s, [](char32_t c) -> char32_t {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return ToLower(ToUpper(c));
  });
}

// Compares as it decodes, without building folded copies. Byte lengths are not compared first,
// because equal texts may differ in them: the Kelvin sign takes three bytes and "k" one.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = Next(a, i);
    const char32_t cb = Next(b, j);
    // Identical characters skip the table lookups.
    if (ca != cb && ToLower(ToUpper(ca)) != ToLower(ToUpper(cb))) return false;
  }
  // Both texts must be used up; "ab" against "abc" leaves j short of its end and fails.
  return i == a.size() && j == b.size();
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // An empty prefix matches any s, even an empty one.
  std::size_t i = 0, j = 0;
  while (j < prefix.size()) {
    if (i >= s.size()) return false;
    const char32_t cs = Next(s, i);
    const char32_t cp = Next(prefix, j);
    if (cs != cp && ToLower(ToUpper(cs)) != ToLower(ToUpper(cp))) return false;
  }
  return true;
}

std::size_t InStr(std::string_view s, std::string_view find, bool ignoreCase,
                  std::size_t start1) {
  if (start1 < 1) start1 = 1;
  const std::u32string hay = Decode(s);
  std::u32string needle = Decode(find);
  // One past the end is still a valid start, for an empty find. This test comes before the one for
  // an empty needle, so a start further out gives 0 even then.
  if (start1 > hay.size() + 1) return 0;
  if (needle.empty()) return start1;
  if (needle.size() > hay.size()) return 0;
  auto eq = [ignoreCase](char32_t a, char32_t b) {
    return a == b ||
           (ignoreCase && ToLower(ToUpper(a)) == ToLower(ToUpper(b)));
  };
  // p counts from 0 and the result from 1, hence the p + 1 returned. Both texts are decoded
  // beforehand so that p counts characters.
  for (std::size_t p = start1 - 1; p + needle.size() <= hay.size(); ++p) {
    std::size_t k = 0;
    while (k < needle.size() && eq(hay[p + k], needle[k])) ++k;
    if (k == needle.size()) return p + 1;
  }
  return 0;
}

std::size_t InStrRev(std::string_view s, std::string_view find,
                     bool ignoreCase) {
  const std::u32string hay = Decode(s);
  const std::u32string needle = Decode(find);
  // An empty find is placed just after the last character.
  if (needle.empty()) return hay.size() + 1;
  if (needle.size() > hay.size()) return 0;
  auto eq = [ignoreCase](char32_t a, char32_t b) {
    return a == b ||
           (ignoreCase && ToLower(ToUpper(a)) == ToLower(ToUpper(b)));
  };
  // Tests and then decrements, so the unsigned p reaches 0 without wrapping inside the body. With
  // 5 characters and a needle of 2, p runs 3, 2, 1, 0.
  for (std::size_t p = hay.size() - needle.size() + 1; p-- > 0;) {
    std::size_t k = 0;
    while (k < needle.size() && eq(hay[p + k], needle[k])) ++k;
    if (k == needle.size()) return p + 1;
  }
  return 0;
}

std::string LTrim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}
std::string RTrim(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string()
                                     : std::string(s.substr(0, e + 1));
}
std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string_view LeftBytes(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  // utf8[cut] is the first byte left out. If it is a continuation byte, the cut lies inside a
  // character and moves back to its start. "aé" (61 C3 A9) with a limit of 2 moves from A9 to C3
  // and keeps "a". The index is valid because the text is longer than maxBytes.
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

// The set is matched byte by byte, so a character of several bytes in it could split others. The
// view is only good while the memory behind s lives.
std::string_view LTrimAny(std::string_view s, std::string_view set) {
  const std::size_t a = s.find_first_not_of(set);
  return a == std::string_view::npos ? std::string_view() : s.substr(a);
}

std::string_view RTrimAny(std::string_view s, std::string_view set) {
  const std::size_t b = s.find_last_not_of(set);
  return b == std::string_view::npos ? std::string_view() : s.substr(0, b + 1);
}

std::string_view TrimAny(std::string_view s, std::string_view set) {
  return RTrimAny(LTrimAny(s, set), set);
}

std::string ReplaceAll(std::string_view s, std::string_view find,
                       std::string_view with, bool ignoreCase) {
  // An empty find would match at every position without advancing, so the text is returned
  // unchanged.
  if (find.empty()) return std::string(s);
  if (!ignoreCase) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t hit = s.find(find, pos);
      if (hit == std::string_view::npos) break;
      out.append(s.substr(pos, hit - pos)).append(with);
      // Continues after the match, so matches do not overlap and inserted text is not searched
      // again: "aa" replaced by "b" in "aaa" gives "ba".
      pos = hit + find.size();
    }
    out.append(s.substr(pos));
    return out;
  }
  // Matching goes by character here, since upper and lower case may differ in byte length.
  // Unmatched characters are encoded anew, so a malformed byte comes out as U+FFFD.
  const std::u32string hay = Decode(s);
  const std::u32string needle = Decode(find);
  std::string out;
  std::size_t p = 0;
  while (p < hay.size()) {
    bool match = p + needle.size() <= hay.size();
    for (std::size_t k = 0; match && k < needle.size(); ++k) {
      match = ToLower(ToUpper(hay[p + k])) == ToLower(ToUpper(needle[k]));
    }
    if (match) {
      out.append(with);
      p += needle.size();
    } else {
      AppendUtf8(out, hay[p++]);
    }
  }
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  // With no separator the whole text is the single field; searching for an empty one would never
  // advance.
  if (sep.empty()) {
    out.emplace_back(s);
    return out;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = s.find(sep, pos);
    if (hit == std::string_view::npos) break;
    out.emplace_back(s.substr(pos, hit - pos));
    pos = hit + sep.size();
  }
  // The rest after the last separator is added even when empty, so n separators give n + 1 fields:
  // "a,,b," split at "," gives "a", "", "b" and "".
  out.emplace_back(s.substr(pos));
  return out;
}

int Cp1252Code(char32_t c) {
  // ASCII and 0xA0-0xFF have the same numbers in Unicode and in the code page. Only 0x80-0x9F
  // needs the table, where the index plus 0x80 is the code: 0x20AC stands at index 0 and gives
  // 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
    if (kCp1252High[k] != 0 && kCp1252High[k] == c)
      return static_cast<int>(0x80 + k);
  }
  return '?';
}

char32_t Cp1252Char(unsigned char code) {
  if (code >= 0x80 && code <= 0x9F) {
    const char32_t c = kCp1252High[code - 0x80];
    // The five undefined codes pass through as the C1 controls, so that a
    // byte read and written again is unchanged.
    return c != 0 ? c : code;
  }
  return code;
}

std::string ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = Next(utf8, i);
    // Handled before Cp1252Code, which would turn each of these controls into "?". 0x81 has no
    // character in the table and is kept, while 0x80 belongs to the euro sign, so the control
    // U+0080 becomes "?".
    if (c >= 0x80 && c <= 0x9F) {
      // An undefined code read by FromCp1252 goes back as itself.
      const bool undefined = kCp1252High[c - 0x80] == 0;
      out.push_back(static_cast<char>(undefined ? c : '?'));
      continue;
    }
    out.push_back(static_cast<char>(Cp1252Code(c)));
  }
  return out;
}

std::string FromCp1252(std::string_view bytes) {
  std::string out;
  // An estimate with a quarter to spare: bytes from 0x80 up grow to two or three bytes, and the
  // string enlarges itself if there are many.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char b : bytes) AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(b)));
  return out;
}

}  // namespace zt::text
