// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/orthane.h"

#include <gtest/gtest.h>

namespace OrthaneLib {
namespace {

// FirstItem starts the walk and NextItem goes on from a position kept in the base, hence the
// non-const reference. An item reads word:count:language, so "teh" found twice in 1033 gives
// "teh:2:1033".
std::vector<std::string> Items(Orthane& base) {
  std::vector<std::string> out;
  for (auto item = base.FirstItem(); item; item = base.NextItem())
    out.push_back(item->word + ":" + std::to_string(item->count) + ":" + std::to_string(item->Lang));
  return out;
}

// Case and language both make a separate entry, and entries come out in the order they were first
// added.
TEST(Orthane, CountsOccurrencesPerWordAndLanguage) {
  Orthane base;
  base.AddMisspellingLang("teh", 1, 0, 1, 1033);
  base.AddMisspellingLang("alot", 1, 10, 1, 1033);
  base.AddMisspellingLang("teh", 2, 5, 1, 1033);
  base.AddMisspellingLang("Teh", 2, 9, 1, 1033);
  base.AddMisspellingLang("teh", 2, 20, 1, 1036);
  base.PageChecked(1, 100);
  base.PageChecked(2, 200);
  EXPECT_EQ(Items(base), (std::vector<std::string>{"teh:2:1033", "alot:1:1033", "Teh:1:1033", "teh:1:1036"}));
  // Count is of entries, four here, while MisspelledWords adds up their occurrences: 2 + 1 + 1 + 1
  // = 5.
  EXPECT_EQ(base.Count(), 4);
  EXPECT_EQ(base.MisspelledWords(), 5);
  EXPECT_EQ(base.WordsChecked(), 300);
}

TEST(Orthane, ForgettingAPageDropsItsOccurrencesAndCount) {
  Orthane base;
  base.AddMisspellingLang("teh", 1, 0, 1, 9);
  base.AddMisspellingLang("teh", 2, 0, 1, 9);
  base.AddMisspellingLang("only2", 2, 4, 1, 9);
  base.PageChecked(1, 10);
  base.PageChecked(2, 20);
  // "teh" drops from 2 to 1, "only2" reaches none and leaves the list, and the words checked go
  // from 30 to 10. Checking the page again with 21 words then gives 31, not 51.
  base.ForgetPage(2);
  EXPECT_EQ(Items(base), std::vector<std::string>{"teh:1:9"});
  EXPECT_EQ(base.WordsChecked(), 10);
  base.AddMisspellingLang("only2", 2, 4, 1, 9);
  base.PageChecked(2, 21);
  EXPECT_EQ(Items(base), (std::vector<std::string>{"teh:1:9", "only2:1:9"}));
  EXPECT_EQ(base.WordsChecked(), 31);
}

TEST(Orthane, DeletedMisspellingIsGoneInItsLanguageOnly) {
  Orthane base;
  base.AddMisspellingLang("teh", 1, 0, 1, 9);
  base.AddMisspellingLang("teh", 1, 4, 1, 12);
  base.DeleteMisspellingLang("teh", 9);
  // Deleting a word that was never added changes nothing.
  base.DeleteMisspellingLang("absent", 9);
  EXPECT_EQ(Items(base), std::vector<std::string>{"teh:1:12"});
  EXPECT_EQ(base.MisspelledWords(), 1);
  Orthane empty;
  EXPECT_FALSE(empty.FirstItem());
  EXPECT_EQ(empty.Count(), 0);
}

}  // namespace
}  // namespace OrthaneLib
