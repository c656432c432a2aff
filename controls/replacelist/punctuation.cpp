// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/punctuation.h"

#include <algorithm>
#include <array>

namespace swaplex {
namespace {

// LeadingPunctuation, in the order of the code page's set.
constexpr std::array<char32_t, 16> kLeading = {
    U'(',      U'[',      U'{', U'\'',     U'"',      U'`',      U'-',
    U'\u00AD', U'\u00AE', U'<', U'\u00AB', U'\u00BF', U'\u00A7', U'\u00A8',
    U'\u201C',  // 0x93 left double quotation mark
    U'\u2018',  // 0x91 left single quotation mark
};

// TrailingPunctuation.
constexpr std::array<char32_t, 21> kTrailing = {
    U'?',      U'.', U',', U':',      U';',      U'!',      U')', U']',      U'}', U'-',
    U'\'',     U'"', U'`', U'\u00AF', U'\u00BB', U'\u00A7', U'*', U'\u00AE', U'>',
    U'\u201D',  // 0x94 right double quotation mark
    U'\u2019',  // 0x92 right single quotation mark
};

template <std::size_t N>
bool Contains(const std::array<char32_t, N>& set, char32_t c) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

}  // namespace

bool IsLeadingPunctuation(char32_t c) { return Contains(kLeading, c); }
bool IsTrailingPunctuation(char32_t c) { return Contains(kTrailing, c); }

PunctuationCounts CountPunctuation(std::u32string_view word) {
  PunctuationCounts counts;
  const auto n = static_cast<int32_t>(word.size());
  while (counts.leading < n && IsLeadingPunctuation(word[counts.leading])) ++counts.leading;
  while (counts.trailing < n && IsTrailingPunctuation(word[n - 1 - counts.trailing]))
    ++counts.trailing;
  counts.core = n - counts.leading - counts.trailing;
  return counts;
}

}  // namespace swaplex
