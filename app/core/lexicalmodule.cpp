// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/lexicalmodule.h"

#include <algorithm>
#include <limits>

#include "app/common/charcodes.h"
#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// Cleans up and tests short texts. The strip and hyphen procedures decode the text to whole
// characters first, so an index cannot fall inside a multi-byte one, and encode only the part they
// return. IsBlankText and CountLines look at plain bytes, which is enough for the codes they
// compare.
bool IsAlphanumeric(char32_t c) { return Reading::IsLetterChar(c) || Reading::IsDigitChar(c); }

}  // namespace

std::string StripLeadingNonAlphanumerics(std::string_view text) {
  const std::u32string s = zt::text::Decode(text);
  if (s.empty()) return std::string();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsAlphanumeric(s[i])) return zt::text::Encode(std::u32string_view(s).substr(i));
  }
  return zt::text::Encode(std::u32string_view(s).substr(s.size() - 1));
}

std::string StripTrailingNonAlphanumerics(std::string_view text) {
  const std::u32string s = zt::text::Decode(text);
  // i-- > 0 tests before it steps down, so index 0 is still looked at and an empty text skips the
  // loop.
  for (std::size_t i = s.size(); i-- > 0;) {
    if (IsAlphanumeric(s[i])) return zt::text::Encode(std::u32string_view(s).substr(0, i + 1));
  }
  return std::string();
}

bool EndsWithHyphen(std::string_view text) {
  const std::u32string s = zt::text::Decode(text);
  return !s.empty() && (s.back() == U'-' || s.back() == U'\u00AC');
}

bool LowerCaseBeforeHyphen(std::string_view text) {
  const std::u32string s = zt::text::Decode(text);
  if (s.size() < 3) return false;
  return Reading::IsLowerCaseChar(s[s.size() - 2]);
}

std::string ReplaceFirst(std::string_view text, std::string_view find,
                         std::string_view replacement) {
  if (text.empty()) return std::string(text);
  const std::size_t at = zt::text::InStr(text, find, true, 1);
  if (at == 0) return std::string(text);
  const std::size_t findLen = zt::text::Length(find);
  // Positions count from 1: for "abcabc" and "B", at is 2 and findLen 1, so "a" and "cabc" stay
  // around the replacement.
  return zt::text::Left(text, at - 1) + std::string(replacement) +
         zt::text::Mid(text, at + findLen);
}

bool IsBlankText(std::string_view text) {
  // Any byte above 32 starts a character above 32, multi-byte ones included.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) > 32; });
}

int16_t CountLines(std::string_view text) {
  const auto crs = std::count(text.begin(), text.end(), '\r');
  // A text without a carriage return, the empty one included, is 1 line; above 32767 the count
  // stays there.
  return static_cast<int16_t>(std::min<long>(crs + 1, std::numeric_limits<int16_t>::max()));
}

}  // namespace LexicalModule
