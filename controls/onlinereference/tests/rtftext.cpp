// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/tests/rtftext.h"

#include <cctype>
#include <vector>

#include "platform/core/text.h"

namespace lexiqua::testing {

std::u32string RtfDisplayText(std::string_view rtf) {
  std::u32string out;
  // One entry per open group, plus a base entry that is never popped, so back() stays valid even
  // with too many closing braces.
  std::vector<bool> skip{false};
  int fallback = 0;  // characters still to drop after \uN
  char32_t high = 0;
  auto put = [&](char32_t c) {
    // Hidden text is dropped before the fallback count is touched, so it cannot use up the count.
    if (skip.back()) return;
    if (fallback > 0) {
      --fallback;
      return;
    }
    out += c;
  };
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      skip.push_back(skip.back());
      ++i;
      if (rtf.substr(i, 2) == "\\*") skip.back() = true;
      for (const char* dest : {"\\fonttbl", "\\colortbl", "\\stylesheet", "\\info"}) {
        if (rtf.substr(i, std::char_traits<char>::length(dest)) == dest) skip.back() = true;
      }
      if (rtf.substr(i, 5) == "\\pict") {
        // The placeholder must go out before the group is hidden, or it would be dropped as well.
        put(0xFFFC);
        skip.back() = true;
      }
      continue;
    }
    if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      put(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    // A control symbol or word.
    const char s = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
    if (s == '\\' || s == '{' || s == '}') {
      put(static_cast<char32_t>(s));
      i += 2;
      continue;
    }
    if (s == '~') {
      put(0xA0);
      i += 2;
      continue;
    }
    if (s == '\'') {
      const int v = std::stoi(std::string(rtf.substr(i + 2, 2)), nullptr, 16);
      put(zt::text::Cp1252Char(static_cast<unsigned char>(v)));
      i += 4;
      continue;
    }
    std::size_t j = i + 1;
    while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    const std::string word(rtf.substr(i + 1, j - i - 1));
    std::size_t k = j;
    if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
    while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
    const std::string number(rtf.substr(j, k - j));
    // One blank after a control word ends the word and is not text; a second blank is shown.
    if (k < rtf.size() && rtf[k] == ' ') ++k;
    i = k;
    if (word.empty()) continue;
    if (word == "par") {
      put('\r');
      put('\n');
    } else if (word == "line") {
      put('\v');
    } else if (word == "tab") {
      put('\t');
    } else if (word == "u" && !number.empty()) {
      int v = std::stoi(number);
      if (v < 0) v += 65536;
      const char32_t unit = static_cast<char32_t>(v);
      if (unit >= 0xD800 && unit < 0xDC00) {
        high = unit;
      } else if (unit >= 0xDC00 && unit < 0xE000 && high) {
        // For 0xD83D and 0xDE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        put(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        high = 0;
      } else {
        put(unit);
      }
      if (!skip.back()) fallback = 1;
    }
  }
  return out;
}

std::string Slice(const std::u32string& text, int32_t position, int32_t length) {
  // A length beyond the end is not reported: substr cuts it short.
  if (position < 0 || length < 0 || static_cast<std::size_t>(position) > text.size()) return "<out of range>";
  return zt::text::Encode(text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
}

}  // namespace lexiqua::testing
