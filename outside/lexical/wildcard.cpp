// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wildcard.h"

#include <string>

#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for a stray
// continuation byte, so every byte is stepped over).
std::size_t StepAt(std::string_view s, std::size_t i) {
  // The cast is needed because char may be signed: a lead byte such as 0xC3 would then be negative
  // and pass for ASCII.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // A sequence cut short by the end of the text is stepped over byte by byte: 0xE2 with one byte
  // after it has n = 3, but the step is 1.
  return i + n <= s.size() ? n : 1;
}

// The plain letters of the folded (lower-case) letters U+00DF..U+017F; "" for
// a letter that stays as it is.
const char* const kPlainLetters[] = {
    "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  // df-ee
    "i",  "",  "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",   // ef-fe
    "y",                                                                               // ff
};

// Expects a folded letter. An empty result means "keep the character", so LooseHeadwordKey copies
// plain ASCII and unlisted letters unchanged.
std::string PlainLetter(char32_t c) {
  if (c >= 0xDF && c <= 0xFF) return kPlainLetters[c - 0xDF];
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A, by code from U+0100; "." for a letter that stays.
    static constexpr std::string_view kBases =
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii..jjkk.llllllllllnnnnnn...oooooo.."
        "rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    static_assert(kBases.size() == 0x80);
    // These letters need two letters in place of one, or have a "." in the table although they do
    // have a plain form, so they are settled before the table is read.
    switch (c) {
      case 0x132:
      case 0x133:
        return "ij";
      case 0x138:
        return "k";
      case 0x149:
        return "n";
      case 0x152:
      case 0x153:
        return "oe";
      default:
        break;
    }
    // U+0159 gives index 0x59, which holds "r".
    const char base = kBases[c - 0x100];
    return base != '.' ? std::string(1, base) : std::string();
  }
  return {};
}

// Combining marks are dropped too, so "e" followed by U+0301 gives the same key as the single
// letter "é".
bool IsDroppedMark(char32_t c) {
  return c == U'-' || c == U'\'' || c == 0x2010 || c == 0x2011 || c == 0xAD ||   // hyphens
         c == 0x2018 || c == 0x2019 || c == 0x02BC || c == 0x60 || c == 0xB4 ||  // apostrophes
         (c >= 0x300 && c <= 0x36F);                                             // combining marks
}

}  // namespace

bool MayLoosen(std::string_view word) {
  for (char c : word)
    if (c == '-' || c == '\'' || c == '`' || static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string LooseHeadwordKey(std::string_view word) {
  const std::string folded = zt::text::Fold(word);
  // Tested on the folded text, the form the key is built from; plain ASCII without marks needs no
  // decoding.
  if (!MayLoosen(folded)) return folded;
  std::string out;
  out.reserve(folded.size());
  for (char32_t c : zt::text::Decode(folded)) {
    if (IsDroppedMark(c)) continue;
    const std::string plain = PlainLetter(c);
    if (!plain.empty())
      out += plain;
    else
      zt::text::AppendUtf8(out, c);
  }
  return out;
}

// One back-track point is enough, since a later "*" can absorb whatever an earlier one could.
// Pattern "*ab" on "aab": "a" matches, "b" fails on the second "a", so the star takes one
// character and the match restarts at index 1, where "ab" fits.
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
  // The word is used up here, so what is left of the pattern may only be stars: "a*" matches "a",
  // "a?" does not.
  return pi == p.size();
}

void HeadwordList::Assign(const std::vector<std::string>& words) {
  words_ = words;
  folded_.clear();
  folded_.reserve(words.size());
  // folded_[i] must stay the folded form of words_[i]; Match searches the one and returns the
  // other.
  for (const std::string& w : words) folded_.push_back(zt::text::Fold(w));
}

MatchResult HeadwordList::Match(std::string_view pattern, std::size_t limit) const {
  MatchResult r;
  const std::string p = zt::text::Fold(pattern);
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    if (!MatchesFolded(p, folded_[i])) continue;
    // Checked before adding, so exactly limit matches are still returned and only one more empties
    // the list.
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
