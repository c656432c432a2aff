// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/suggestionrank.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/text.h"

namespace IPRLib {

namespace {

// How much more likely a common sound-alike is kept than a rare one.
constexpr double kFindFrequency = 0.25;

bool IsVowel(char32_t c) { return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u'; }

// Letters next to each other on a QWERTY keyboard.
bool Neighbours(char32_t a, char32_t b) {
  static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  auto where = [](char32_t c, int& row, int& col) {
    for (int r = 0; r < 3; ++r)
      for (int i = 0; rows[r][i]; ++i)
        if (static_cast<char32_t>(rows[r][i]) == c) {
          row = r;
          col = i;
          return true;
        }
    return false;
  };
  int ra = 0, ca = 0, rb = 0, cb = 0;
  if (!where(a, ra, ca) || !where(b, rb, cb)) return false;
  // A lower row sits half a key to the right of the row above it.
  const double xa = ca + 0.5 * ra, xb = cb + 0.5 * rb;
  return std::abs(ra - rb) <= 1 && std::abs(xa - xb) <= 1.0 && a != b;
}

// Letters that stand for the same sound often enough to be swapped by ear.
bool SoundAlike(char32_t a, char32_t b) {
  static const char* const groups[] = {"cks", "iy", "fv", "sz", "gj", "dt", "mn", "bp"};
  for (const char* g : groups) {
    const std::string_view s(g);
    if (a < 128 && b < 128 && s.find(static_cast<char>(a)) != std::string_view::npos &&
        s.find(static_cast<char>(b)) != std::string_view::npos)
      return true;
  }
  return false;
}

double SubstitutionCost(char32_t a, char32_t b) {
  if (a == b) return 0;
  if (IsVowel(a) && IsVowel(b)) return 0.6;
  if (SoundAlike(a, b)) return 0.7;
  if (Neighbours(a, b)) return 0.75;
  return 1.0;
}

std::u32string Lower(std::string_view word) {
  std::u32string chars = zt::text::Decode(word);
  for (char32_t& c : chars) c = zt::text::ToLower(c);
  return chars;
}

double Distance(const std::u32string& a, const std::u32string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<double>> d(n + 1, std::vector<double>(m + 1, 0));
  // Dropping or adding a letter next to its double is the commonest slip;
  // by ear, so is a silent "h" after "w", "g" or "r" ("wich", "gost"), the
  // "l" of "could" ("cud") and one vowel of a pair ("sed", "peple").
  auto indelCost = [](const std::u32string& s, std::size_t i) {
    const bool doubled = (i > 0 && s[i - 1] == s[i]) || (i + 1 < s.size() && s[i + 1] == s[i]);
    if (doubled) return 0.5;
    if (s[i] == U'h' && i > 0 && (s[i - 1] == U'w' || s[i - 1] == U'g' || s[i - 1] == U'r')) return 0.5;
    if (s[i] == U'l' && i > 0 && s[i - 1] == U'u' && i + 2 == s.size() && s[i + 1] == U'd') return 0.5;
    if (!IsVowel(s[i])) return 1.0;
    const bool pair = (i > 0 && IsVowel(s[i - 1])) || (i + 1 < s.size() && IsVowel(s[i + 1]));
    return pair ? 0.55 : 0.8;
  };
  for (std::size_t i = 1; i <= n; ++i) d[i][0] = d[i - 1][0] + indelCost(a, i - 1);
  for (std::size_t j = 1; j <= m; ++j) d[0][j] = d[0][j - 1] + indelCost(b, j - 1);
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      double best = d[i - 1][j - 1] + SubstitutionCost(a[i - 1], b[j - 1]);
      best = std::min(best, d[i - 1][j] + indelCost(a, i - 1));
      best = std::min(best, d[i][j - 1] + indelCost(b, j - 1));
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && a[i - 1] != a[i - 2])
        best = std::min(best, d[i - 2][j - 2] + 0.7);
      d[i][j] = best;
    }
  return d[n][m];
}

}  // namespace

std::string SoundKey(std::string_view word) {
  const std::u32string w = Lower(word);
  std::u32string key;
  auto at = [&](std::size_t i) -> char32_t { return i < w.size() ? w[i] : U'\0'; };
  auto vowelAt = [&](std::size_t i) { return i < w.size() && IsVowel(w[i]); };
  std::size_t i = 0;
  // Silent first letters: knee, gnome, pneumonia, wrote; "x" sounds as "s".
  if (w.size() > 1) {
    const char32_t a = w[0], b = w[1];
    if ((a == U'k' && b == U'n') || (a == U'g' && b == U'n') || (a == U'p' && b == U'n') ||
        (a == U'w' && b == U'r') || (a == U'a' && b == U'e'))
      i = 1;
  }
  for (; i < w.size(); ++i) {
    const char32_t c = w[i];
    if (c == U'\'' || c == U'-' || c == U' ') continue;
    // A doubled letter sounds once (but "cc" may be "ks").
    if (i > 0 && w[i - 1] == c && c != U'c') continue;
    const char32_t next = at(i + 1);
    switch (c) {
      case U'a':
      case U'e':
      case U'i':
      case U'o':
      case U'u':
        if (key.empty()) key += U'A';
        break;
      case U'b':
        if (!(i > 0 && w[i - 1] == U'm' && i + 1 == w.size())) key += U'B';
        break;
      case U'c':
        // "cc" sounds as "ks" only before e, i, y ("accident", "accuracy").
        if (next == U'c' && at(i + 2) != U'e' && at(i + 2) != U'i' && at(i + 2) != U'y') break;
        if (next == U'i' && at(i + 2) == U'a')
          key += U'X';
        else if (next == U'h')
          key += (i > 0 && w[i - 1] == U's') ? U'K' : U'X', ++i;
        else if (next == U'i' || next == U'e' || next == U'y')
          key += U'S';
        else if (!(i > 0 && w[i - 1] == U's' && (next == U'i' || next == U'e')))
          key += U'K';
        break;
      case U'd':
        if (next == U'g' && (at(i + 2) == U'e' || at(i + 2) == U'i' || at(i + 2) == U'y'))
          key += U'J', ++i;
        else
          key += U'T';
        break;
      case U'g':
        if (next == U'h' && !vowelAt(i + 2)) {
          ++i;  // "night", "though": silent
        } else if (next == U'n' && (i + 2 == w.size() || (at(i + 2) == U'e' && at(i + 3) == U'd'))) {
          // "sign", "signed"
        } else if (next == U'i' || next == U'e' || next == U'y') {
          key += U'J';
        } else {
          key += U'K';
        }
        break;
      case U'h':
        if (vowelAt(i + 1) &&
            !(i > 0 && std::u32string_view(U"cgpst").find(w[i - 1]) != std::u32string_view::npos))
          key += U'H';
        break;
      case U'k':
        if (!(i > 0 && w[i - 1] == U'c')) key += U'K';
        break;
      case U'l':
        // "could", "would", "should" (and "culd", "wuld")
        if (!(i > 0 && w[i - 1] == U'u' && next == U'd' && i + 2 == w.size())) key += U'L';
        break;
      case U'p':
        if (next == U'h')
          key += U'F', ++i;
        else
          key += U'P';
        break;
      case U'q':
        key += U'K';
        if (next == U'u') key += U'W', ++i;  // "quick" as "kwik"
        break;
      case U's':
        if (next == U'h')
          key += U'X', ++i;
        else if (next == U'i' && (at(i + 2) == U'o' || at(i + 2) == U'a'))
          key += U'X';
        else
          key += U'S';
        break;
      case U't':
        if (next == U'i' && (at(i + 2) == U'o' || at(i + 2) == U'a'))
          key += U'X';
        else if (next == U'h')
          key += U'0', ++i;
        else if (!(next == U'c' && at(i + 2) == U'h'))
          key += U'T';
        break;
      case U'v':
        key += U'F';
        break;
      case U'w':
        if (vowelAt(i + 1))
          key += U'W';
        else if (key.empty() && next == U'h')
          key += U'W', ++i;
        break;
      case U'x':
        key += U'K', key += U'S';
        break;
      case U'y':
        if (vowelAt(i + 1)) key += U'Y';
        break;
      case U'z':
        key += U'S';
        break;
      default:
        if (c < 128)
          key += zt::text::ToUpper(c);
        else
          key += c;  // letters of other scripts stand for themselves
    }
  }
  return zt::text::Encode(key);
}

double TypingDistance(std::string_view typed, std::string_view candidate) {
  return Distance(Lower(typed), Lower(candidate));
}

double FrequencyLevel(double weight) {
  if (!(weight > 0)) return 0;
  const double band = std::floor(weight / 1000);
  return band + std::log10(1 + (weight - band * 1000)) / 3;
}

void SoundAlikes::Add(std::string_view word, double weight) {
  std::string key = SoundKey(word);
  if (key.empty()) return;
  // "gh" after "ou" or "au" is silent in "though" and "taught" but says
  // "f" in "enough" and "laugh": such a word is found by both.
  std::string lower = zt::text::Encode(Lower(word)), spoken;
  for (const char* ending : {"ough", "augh"}) {
    const std::size_t at = lower.find(ending);
    if (at != std::string::npos && spoken.empty()) spoken = lower.replace(at + 2, 2, "f");
  }
  if (!spoken.empty()) {
    std::string other = SoundKey(spoken);
    if (!other.empty() && other != key) byKey_[std::move(other)].push_back({std::string(word), weight});
  }
  byKey_[std::move(key)].push_back({std::string(word), weight});
}

std::vector<std::string> SoundAlikes::Find(std::string_view typed, std::size_t most) const {
  auto it = byKey_.find(SoundKey(typed));
  if (it == byKey_.end()) return {};
  const std::u32string t = Lower(typed);
  // Nearest first, a common word ahead of a rare one about as near: by ear
  // a writer means "said" more often than "sod".
  std::vector<std::pair<double, const std::string*>> near;
  near.reserve(it->second.size());
  for (const Entry& e : it->second)
    near.emplace_back(Distance(t, Lower(e.word)) - kFindFrequency * FrequencyLevel(e.weight), &e.word);
  const std::size_t n = std::min(most, near.size());
  std::partial_sort(near.begin(), near.begin() + static_cast<long>(n), near.end(),
                    [](const auto& a, const auto& b) {
                      return a.first < b.first || (a.first == b.first && a.second < b.second);
                    });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(*near[i].second);
  return out;
}

void NearWords::Add(std::string_view word, double weight) {
  std::u32string lower = Lower(word);
  if (lower.empty()) return;
  auto& byLength = byFirst_[lower[0]];
  if (byLength.size() <= lower.size()) byLength.resize(lower.size() + 1);
  byLength[lower.size()].push_back({std::move(lower), std::string(word), weight});
}

namespace {

constexpr int kNearEdits = 2;

// Unit edits from a to b, or kNearEdits + 1 once there are more.
int EditsWithin(const std::u32string& a, const std::u32string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<int> before(m + 1), row(m + 1), next(m + 1);
  for (std::size_t j = 0; j <= m; ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    next[0] = static_cast<int>(i);
    int least = next[0];
    for (std::size_t j = 1; j <= m; ++j) {
      int d = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
      next[j] = d;
      least = std::min(least, d);
    }
    if (least > kNearEdits) return kNearEdits + 1;
    std::swap(before, row);
    std::swap(row, next);
  }
  return row[m];
}

}  // namespace

std::vector<std::string> NearWords::Find(std::string_view typed, std::size_t most) const {
  const std::u32string t = Lower(typed);
  if (t.size() < 3) return {};
  auto it = byFirst_.find(t[0]);
  if (it == byFirst_.end()) return {};
  std::vector<std::pair<double, const Entry*>> near;
  const std::size_t from = t.size() > kNearEdits ? t.size() - kNearEdits : 0;
  for (std::size_t length = from; length <= t.size() + kNearEdits && length < it->second.size(); ++length)
    for (const Entry& e : it->second[length]) {
      const int edits = EditsWithin(t, e.lower);
      if (edits > 0 && edits <= kNearEdits) near.emplace_back(edits - 0.1 * FrequencyLevel(e.weight), &e);
    }
  const std::size_t n = std::min(most, near.size());
  std::partial_sort(near.begin(), near.begin() + static_cast<long>(n), near.end(),
                    [](const auto& a, const auto& b) {
                      return a.first < b.first || (a.first == b.first && a.second->word < b.second->word);
                    });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(near[i].second->word);
  return out;
}

CandidateFeatures FeaturesOf(std::string_view typed, const Candidate& candidate, bool english) {
  CandidateFeatures f;
  f.typing = TypingDistance(typed, candidate.word);
  if (english) f.sound = Distance(Lower(SoundKey(typed)), Lower(SoundKey(candidate.word)));
  f.frequency = FrequencyLevel(candidate.frequency);
  f.split = candidate.word.find(' ') != std::string::npos;
  const std::u32string t = zt::text::Decode(typed), c = zt::text::Decode(candidate.word);
  for (std::size_t i = 0; i < c.size(); ++i)
    if (zt::text::IsUpper(c[i]) && !(i < t.size() && zt::text::IsUpper(t[i]))) f.caseChanged = true;
  const std::u32string lt = Lower(typed), lc = Lower(candidate.word);
  f.otherFirst = !lt.empty() && !lc.empty() && lt[0] != lc[0];
  // The most typed letters the candidate holds in their order; and as many
  // sounds, a letter held too where the candidate has another of the same
  // sound (a vowel for a vowel, "z" for "s"): a writer by ear keeps the
  // sounds in order.
  auto keeps = [&](auto&& held) {
    std::vector<int> row(lc.size() + 1, 0), next(lc.size() + 1, 0);
    for (char32_t a : lt) {
      for (std::size_t j = 0; j < lc.size(); ++j)
        next[j + 1] = held(a, lc[j]) ? row[j] + 1 : std::max(row[j + 1], next[j]);
      std::swap(row, next);
    }
    return static_cast<int>(lt.size()) - row[lc.size()];
  };
  f.lost = keeps([](char32_t a, char32_t b) { return a == b; });
  // "q" sounds as "k", and its "u" as "w" ("kwik": "quick").
  auto sameSound = [](char32_t a, char32_t b) {
    const std::u32string_view k = U"ckq";
    return a == b || (IsVowel(a) && IsVowel(b)) || SoundAlike(a, b) ||
           (k.find(a) != k.npos && k.find(b) != k.npos) || (a == U'w' && b == U'u') || (a == U'u' && b == U'w');
  };
  f.lostSounds = keeps(sameSound);
  return f;
}

// The weights were fitted on half of a published list of real
// misspellings and on half of a list of spellings by ear (the suggestion
// benchmark says which, and tune_weights.py beside it how) and checked on
// the other halves.
double Score(const CandidateFeatures& f, const Candidate& candidate) {
  double s = 0.7 * f.typing + 0.3 * f.sound - 0.35 * f.frequency;
  if (f.split) s += 1.5;
  if (f.caseChanged) s += 0.8;
  // A word that keeps the typed letters in their order and begins as the
  // typed word does is meant more often than a commoner one that does not
  // ("ajust": "adjust", not "just"); of a sound-alike, the sounds in their
  // order ("wuz": "was").
  s += candidate.soundRank >= 0 ? 0.5 * f.lostSounds : 0.8 * f.lost;
  if (f.otherFirst) s += 0.3;
  // Each list's own order still counts a little; a word hunspell did not
  // offer at all is less often the one meant, and a near word that neither
  // hunspell nor the sound-alikes offered less still.
  if (candidate.hunspellRank >= 0)
    s -= 0.3 / (1 + candidate.hunspellRank);
  else
    s += 0.2;
  if (candidate.soundRank >= 0) s -= 0.225 / (1 + candidate.soundRank);
  if (candidate.nearRank >= 0) {
    s -= 0.15 / (1 + candidate.nearRank);
    if (candidate.hunspellRank < 0 && candidate.soundRank < 0) s += 0.2;
  }
  return s;
}

std::vector<std::string> RankSuggestions(std::string_view typed, const std::vector<Candidate>& candidates,
                                         bool english) {
  struct Scored {
    double score;
    std::size_t order;
    const std::string* word;
  };
  std::vector<Scored> scored;
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    if (c.word.empty() || !seen.insert(c.word).second) continue;
    scored.push_back({Score(FeaturesOf(typed, c, english), c), i, &c.word});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score < b.score; });
  std::vector<std::string> out;
  out.reserve(scored.size());
  for (const Scored& s : scored) out.push_back(*s.word);
  return out;
}

}  // namespace IPRLib
