// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/stringhelpers.h"

#include <algorithm>
#include <array>

#include "controls/replacelist/punctuation.h"
#include "controls/replacelist/tokenreader.h"
#include "platform/core/text.h"

namespace swaplex {
namespace {
// Works on single texts without touching any list: strips punctuation, levels white space and
// digits, measures edit distance and splits words joined in mixed case. Functions that count or
// compare characters decode UTF-8 first, while MassageString stays on bytes. The limit below is
// also the size of the distance rows, so the longest measured text has 249 characters and uses
// index 249.
constexpr std::size_t kDistanceLimit = 250;

bool IsWhiteByte(char b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }
bool IsDigitByte(char b) { return b >= '0' && b <= '9'; }
}  // namespace

std::string StripPunctuation(std::string_view wordToStrip) {
  const std::u32string word = zt::text::Decode(wordToStrip);
  const PunctuationCounts counts = CountPunctuation(word);
  const auto n = static_cast<int32_t>(word.size());
  // Leading and trailing counts can overlap: "--" counts 2 and 2, giving a core of -2, which must
  // not reach substr as a length.
  if (n - counts.leading <= 0 || counts.core < 0) return {};
  return zt::text::Encode(std::u32string_view(word).substr(counts.leading, counts.core));
}

std::string MassageString(std::string_view stringToMassage) {
  // White space and digits are ASCII, which never occurs inside a
  // multi-byte character, so the bytes can be copied as they are.
  std::string out;
  out.reserve(stringToMassage.size());
  for (std::size_t i = 0; i < stringToMassage.size();) {
    const char b = stringToMassage[i];
    if (IsWhiteByte(b) || IsDigitByte(b)) {
      const bool white = IsWhiteByte(b);
      out.push_back(white ? ' ' : '9');
      // Starts again at the byte just tested, so i moves on by at least one. "345" yields one 9,
      // and a CR LF pair one space.
      while (i < stringToMassage.size() &&
             (white ? IsWhiteByte(stringToMassage[i]) : IsDigitByte(stringToMassage[i])))
        ++i;
      continue;
    }
    out.push_back(b);
    ++i;
  }
  return out;
}

int16_t GetStringDistance(std::string_view string1, std::string_view string2) {
  const std::u32string a = zt::text::Decode(string1);
  const std::u32string b = zt::text::Decode(string2);
  if (a.size() >= kDistanceLimit || b.size() >= kDistanceLimit)
    return static_cast<int16_t>(std::min<std::size_t>(a.size(), INT16_MAX));
  if (a == b) return 0;
  // Two rows of the distance table; its last cell is the distance the walk
  // back along the cheapest steps counts.
  std::array<int16_t, kDistanceLimit> prev{}, row{};
  // Turning an empty text into the first j characters of b takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = static_cast<int16_t>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int16_t>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // For "cat" and "cut" at the second letters: diagonal 0 + 1 = 1, above 1 + 1 = 2, left 1 + 1
      // = 2, so the cell is 1.
      const int diagonal = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      const int above = prev[j] + 1;
      const int left = row[j - 1] + 1;
      row[j] = static_cast<int16_t>(std::min({diagonal, above, left}));
    }
    // The finished row becomes prev, which is why the result is read from there. With an empty a
    // the loop never runs and prev still holds the length of b.
    std::swap(prev, row);
  }
  return prev[b.size()];
}

std::string SeparateMixedCase(std::string_view stringToChange, bool speechTags) {
  std::string out;
  out.reserve(stringToChange.size() + stringToChange.size() / 4);
  TokenReader reader(stringToChange, speechTags);
  while (reader.Next()) {
    out.append(reader.Gap());
    const std::u32string_view token = reader.Chars();
    bool afterLower = false;
    for (std::size_t k = 0; k < token.size(); ++k) {
      const char32_t c = token[k];
      // afterLower survives characters without case, so "abc1D" becomes "abc1 D". It is cleared at
      // a capital, so a run of capitals stays together: "sellsHOT" gives "sells HOT".
      if (zt::text::IsUpper(c) && afterLower) {
        afterLower = false;
        // Looks at the two characters just before the capital, wherever they stand in the token:
        // "oldMcDonald" becomes "old McDonald".
        const bool afterMc = k >= 2 && token[k - 2] == U'M' && token[k - 1] == U'c';
        if (!afterMc) out.push_back(' ');
      } else if (zt::text::IsLower(c)) {
        afterLower = true;
      }
      zt::text::AppendUtf8(out, c);
    }
  }
  out.append(reader.Gap());
  return out;
}

}  // namespace swaplex
