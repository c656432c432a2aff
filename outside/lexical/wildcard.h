// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_WILDCARD_H
#define OUTSIDE_LEXICAL_WILDCARD_H

// Headwords that match a pattern: "?" stands for one character, "*" for
// any run of characters (none included); everything else matches itself
// without regard to case.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

// The key a headword is also found by: case-folded, accented Latin
// letters written plain ("é" -> "e", "æ" -> "ae"), hyphens and apostrophes
// left out, so "worldwide" finds "World-wide", "fiche" the Collaborative
// Dictionary's "Fich'e" and "o’clock" "o'clock".  Blanks stay.
std::string LooseHeadwordKey(std::string_view word);
// Whether the word may have a loose key other than its folded self (any
// byte above ASCII, a hyphen or an apostrophe): the cheap test before the key.
bool MayLoosen(std::string_view word);

// Both texts already case-folded (zt::text::Fold).  Characters count as
// code points.
bool MatchesFolded(std::string_view pattern, std::string_view word);

struct MatchResult {
  std::vector<std::string> matches;  // in list order
  bool tooMany = false;              // more than the limit: matches is empty
};

// The words of a list, folded once, searched many times.
class HeadwordList {
 public:
  void Assign(const std::vector<std::string>& words);
  bool Empty() const { return words_.empty(); }
  MatchResult Match(std::string_view pattern, std::size_t limit) const;

 private:
  std::vector<std::string> words_;
  std::vector<std::string> folded_;
};

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_WILDCARD_H
