// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wildcard.h"

#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for a stray
// continuation byte, so every byte is stepped over).
std::size_t StepAt(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return i + n <= s.size() ? n : 1;
}

}  // namespace

bool MatchesFolded(std::string_view p, std::string_view w) {
  // Greedy matching with one back-track point: the last "*" seen.
  std::size_t pi = 0, wi = 0;
  std::size_t starP = std::string_view::npos, starW = 0;
  while (wi < w.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starW = wi;
      continue;
    }
    if (pi < p.size() && p[pi] == '?') {
      ++pi;
      wi += StepAt(w, wi);
      continue;
    }
    if (pi < p.size()) {
      const std::size_t n = StepAt(p, pi);
      if (w.compare(wi, n, p.substr(pi, n)) == 0) {
        pi += n;
        wi += n;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    pi = starP;
    starW += StepAt(w, starW);
    wi = starW;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void HeadwordList::Assign(const std::vector<std::string>& words) {
  words_ = words;
  folded_.clear();
  folded_.reserve(words.size());
  for (const std::string& w : words) folded_.push_back(zt::text::Fold(w));
}

MatchResult HeadwordList::Match(std::string_view pattern, std::size_t limit) const {
  MatchResult r;
  const std::string p = zt::text::Fold(pattern);
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    if (!MatchesFolded(p, folded_[i])) continue;
    if (r.matches.size() == limit) {
      r.matches.clear();
      r.tooMany = true;
      return r;
    }
    r.matches.push_back(words_[i]);
  }
  return r;
}

}  // namespace zt::lexical
