// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/booktransport.h"

#include "controls/onlinebooks/textutilities.h"

namespace bibliant {

std::optional<std::string> TransferResponse::Header(std::string_view name) const {
  const std::string lower = LowerAnsi(name);
  for (const auto& [key, value] : headers) {
    if (LowerAnsi(key) == lower) return value;
  }
  return std::nullopt;
}

uint64_t TransferResponse::ContentLength() const {
  const std::optional<std::string> v = Header("Content-Length");
  if (!v) return 0;
  const long long n = ParseDecimal(*v);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase) {
  auto same = [ignoreCase](char a, char b) {
    return ignoreCase ? LowerAnsiChar(a) == LowerAnsiChar(b) : a == b;
  };
  // Iterative matching with one remembered star.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace bibliant
