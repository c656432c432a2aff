// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/numberreader.h"
#include "platform/core/charclass.h"

#include <limits>

namespace Docuvant {

namespace {
// Reads signed decimal numbers and lists of boxes at a position the caller holds, testing the
// length before each byte so that a text cut short simply ends the read.
bool IsDigit(char c) { return zt::chars::IsAsciiDigit(static_cast<unsigned char>(c)); }
}  // namespace

bool IsDecimalStart(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return false;
  if (IsDigit(s[pos])) return true;
  return s[pos] == '-' && pos + 1 < s.size() && IsDigit(s[pos + 1]);
}

int32_t ReadDecimal(std::string_view s, std::size_t& pos) {
  bool negative = false;
  if (pos < s.size() && s[pos] == '-') {
    negative = true;
    ++pos;
  }
  int64_t value = 0;
  // One above the int32 maximum, so that -2147483648 still fits; a positive 2147483648 is lowered
  // to 2147483647 afterwards. Clamping at each digit keeps long digit runs from overflowing the 64
  // bits.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (pos < s.size() && IsDigit(s[pos])) {
    value = value * 10 + (s[pos] - '0');
    if (value > kLimit) value = kLimit;
    ++pos;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) {
    value = std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

void ReadRects(std::string_view s, std::size_t& pos, std::vector<Rect>& out) {
  while (pos < s.size()) {
    int32_t v[4];
    int got = 0;
    for (; got < 4; ++got) {
      if (got > 0) {
        if (pos >= s.size()) break;
        // A "-" here counts as the separator: "10-20" reads 10 and 20, while "10,-20" reads 10 and
        // -20.
        ++pos;  // one separator byte of any kind
      }
      if (!IsDecimalStart(s, pos)) break;
      v[got] = ReadDecimal(s, pos);
    }
    if (got < 4) return;  // incomplete box: dropped
    out.push_back({v[0], v[1], v[2], v[3]});
    if (pos >= s.size() || s[pos] != '|') return;
    ++pos;
  }
}

}  // namespace Docuvant
