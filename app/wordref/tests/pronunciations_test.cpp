// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/pronunciations.h"

#include <gtest/gtest.h>

#include "outside/lexical/wordane.h"

namespace LexicalModule {
namespace {

using WORDANELib::LexEntry;
using WORDANELib::LexToken;

// Checks how pronunciations are gathered from the styled tokens of dictionary entries. This helper
// builds an entry from pairs of style and text, in the opposite order to the token's own fields;
// in the rows style 0 carries the headword, 2 the pronunciations and 3 an inflected form. The
// first test runs whole entries through PronunciationsFromEntries, the second its two smaller
// steps: splitting at hyphens and completing a shortened variant from one already listed.
LexEntry E(std::vector<std::pair<int16_t, std::string>> tokens) {
  LexEntry e;
  for (auto& [style, text] : tokens) e.Tokens.push_back({text, style, 0, 0});
  return e;
}

TEST(Pronunciations, FromTheEntriesOfAWord) {
  struct Case {
    const char* what;
    std::vector<LexEntry> entries;
    const char* word;
    std::vector<std::string> list;
    const char* form;
  };
  // In the "po" and "·nies" row two neighbouring form tokens are joined before they are compared
  // with the word, and the syllable dot does not count in that comparison.
  const Case cases[] = {
      {"an abbreviated variant is completed from the one before",
       {E({{0, "ex·per“i·ment"}, {2, "(ĭk-spĕr”ə-mənt)"}, {1, "n."}, {2, "(-mĕnt”)"}})},
       "experiment", {"ĭk-spĕr”ə-mənt", "ĭk-spĕr”ə-mĕnt”"}, "ex·per“i·ment"},
      {"repeats and case repeats are listed once",
       {E({{0, "cat"}, {2, "(kăt, KĂT)"}, {1, "n."}, {2, "(kăt)"}})}, "cat", {"kăt"}, "cat"},
      {"an inflected form with its own pronunciation gives only that",
       {E({{0, "pony"}, {2, "(pō“nē)"}, {1, "n."}, {4, "pl."}, {3, "po"}, {3, "·nies"}, {2, "(pō“nēz)"}})},
       "ponies", {"pō“nēz"}, "po·nies"},
      {"an inflected form without one gives the headword's",
       {E({{0, "pony"}, {2, "(pō“nē)"}, {1, "n."}, {4, "pl."}, {3, "ponies"}, {4, "etc"}})}, "ponies",
       {"pō“nē"}, "ponies"},
      {"a form text holding a period is no form",
       {E({{0, "pony"}, {2, "(pō“nē)"}, {3, "pl."}, {4, "x"}, {2, "(pŏ)"}})}, "pony", {"pō“nē", "pŏ"}, "pony"},
      {"a second headword ends the walk",
       {E({{0, "ran"}, {2, "(răn)"}}), E({{0, "rand"}, {2, "(rănd)"}})}, "ran", {"răn"}, "ran"},
      {"a last piece without a separator still counts", {E({{0, "tak"}, {2, "tăk"}})}, "tak", {"tăk"}, "tak"},
      {"no entry", {}, "x", {}, "unchanged"},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that the row without entries can show that the form is left untouched.
    std::string form = "unchanged";
    EXPECT_EQ(PronunciationsFromEntries(c.entries, c.word, form), c.list) << c.what;
    EXPECT_EQ(form, c.form) << c.what;
  }
}

TEST(Pronunciations, PartsAndCompletion) {
  // A hyphen stays with the part in front of it, so the parts put together give the text back.
  EXPECT_EQ(SplitPronunciationParts("ĭn-dĭ-"), (std::vector<std::string>{"ĭn-", "dĭ-"}));
  EXPECT_EQ(SplitPronunciationParts("ăd-lib"), (std::vector<std::string>{"ăd-", "lib"}));
  EXPECT_EQ(SplitPronunciationParts("-"), (std::vector<std::string>{"-"}));
  EXPECT_EQ(SplitPronunciationParts(""), (std::vector<std::string>{}));
  const std::vector<std::string> list{"ĭk-spĕr”ə-mənt"};
  struct Case {
    const char* piece;
    bool leading, trailing;
    const char* completed;
  };
  // The listed pronunciation has three parts. One part after a leading hyphen replaces the last,
  // one before a trailing hyphen the first, and one between two hyphens the middle. "-a-b-c-" has
  // three parts of its own and leaves no room for an outer one, so the listed pronunciation comes
  // back unchanged.
  for (Case c : {Case{"-mĕnt”", true, false, "ĭk-spĕr”ə-mĕnt”"},
                 Case{"ĕks-", false, true, "ĕks-spĕr”ə-mənt"},
                 Case{"-spîr”ē-", true, true, "ĭk-spîr”ē-mənt"},
                 Case{"-a-b-c-", true, true, "ĭk-spĕr”ə-mənt"},
                 Case{"-", true, true, ""}}) {  // hyphens only: nothing
    EXPECT_EQ(CompleteAbbreviatedPronunciation(c.piece, c.leading, c.trailing, list), c.completed) << c.piece;
  }
  // With nothing listed to complete from, the piece is kept without its hyphen.
  EXPECT_EQ(CompleteAbbreviatedPronunciation("-ə", true, false, {}), "ə");
}

}  // namespace
}  // namespace LexicalModule
