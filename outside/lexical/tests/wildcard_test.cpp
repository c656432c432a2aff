// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wildcard.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Checks wildcard matching, first on single words and then over a headword list with a limit.
// MatchesFolded expects pattern and word to be folded already, which is what makes CAT match cat;
// HeadwordList::Match takes the pattern as typed.
TEST(Wildcard, PatternsMatchWholeWordsWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* word;
    bool match;
  };
  const Case cases[] = {
      {"ca?", "cat", true},       {"ca?", "ca", false},        {"ca?", "cats", false},
      {"c*", "c", true},          {"*ing", "running", true},   {"*ing", "ringer", false},
      {"fr?g*", "frogs", true},   {"fr?g*", "frig", true},     {"fr?g*", "frag ment", true},
      {"*", "", true},            {"?", "é", true},            {"??", "é", false},
      {"CAT", "cat", true},       {"a*b*c", "aXbYc", true},    {"a*b*c", "aXbYcZ", false},
      {"**a", "a", true},         {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesFolded(zt::text::Fold(c.pattern), zt::text::Fold(c.word)), c.match)
        << c.pattern << " / " << c.word;
  }
}

TEST(Wildcard, ListsKeepTheirOrderAndStopAtTheLimit) {
  HeadwordList list;
  list.Assign({"Cat", "cap", "car", "dog", "cart"});
  auto r = list.Match("ca?", 10);
  EXPECT_EQ(r.matches, (std::vector<std::string>{"Cat", "cap", "car"}));
  EXPECT_FALSE(r.tooMany);
  r = list.Match("ca*", 3);
  // Four words match ca*. A limit of 3 gives no words instead of the first three, while a limit of
  // 4 is just enough.
  EXPECT_TRUE(r.tooMany);
  EXPECT_TRUE(r.matches.empty());
  r = list.Match("ca*", 4);
  EXPECT_FALSE(r.tooMany);
  EXPECT_EQ(r.matches.size(), 4u);
  EXPECT_TRUE(list.Match("z*", 10).matches.empty());
}

}  // namespace
}  // namespace zt::lexical
