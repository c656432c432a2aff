// Zandrel Tessaly - GPL-3.0-or-later
// Ranked spelling's working half: tabulating, ranking, suggestions and
// applying the actions.
#include "app/spelling/rankedspelling.h"

#include <gtest/gtest.h>

#include "app/spelling/spellingtext.h"
#include "app/spelling/tests/fakes.h"

namespace Spelling {
namespace {

using testing::FakeWindow;
using testing::Rig;

// Keeps the order of Records(), so comparing the result checks the ranking as well as the counts.
std::vector<std::string> Rows(RankedSpelling& ranked) {
  std::vector<std::string> out;
  for (const MisspellingRecord& r : ranked.Records()) out.push_back(r.word + ":" + std::to_string(r.occurrences));
  return out;
}

// Runs every step at once. TabulateStep returns true while work remains, so the loop needs no
// body.
void Tabulate(RankedSpelling& ranked) {
  ranked.StartTabulation();
  while (ranked.TabulateStep()) {
  }
}

// Returns a pointer into the live records, so that an action set through it is seen by
// ApplyAllChanges. Use it before the next tabulation or rebuild, which may replace the records.
// The match is case-sensitive, and a missing word gives null.
MisspellingRecord* Find(RankedSpelling& ranked, const std::string& word) {
  for (MisspellingRecord& r : ranked.Records())
    if (r.word == word) return &r;
  return nullptr;
}

TEST(RankedSpelling, MoreFrequentFirstThenByWordWithoutRegardToCase) {
  struct Case {
    std::vector<MisspellingRecord> in;
    std::vector<std::string> out;
  } cases[] = {
      {{{"Teh", "", 3, 9}, {"alot", "", 3, 9}, {"recieve", "", 5, 9}}, {"recieve", "alot", "Teh"}},
      {{{"b", "", 2, 9}, {"B", "", 2, 12}, {"a", "", 1, 9}}, {"b", "B", "a"}},
      {{{"z", "", 1, 9}}, {"z"}},
      {{}, {}},
  };
  for (Case& c : cases) {
    // Sorts in place, hence the non-const cases. "b" and "B" tie on count and on letters and keep
    // their input order, so the sort has to be stable. "alot" comes before "Teh" although a plain
    // byte comparison puts capitals first.
    RankedSpelling::MergeSort(c.in);
    std::vector<std::string> words;
    for (const MisspellingRecord& r : c.in) words.push_back(r.word);
    EXPECT_EQ(words, c.out);
  }
}

TEST(RankedSpelling, TabulatesPageByPageWithStatistics) {
  Rig rig;
  // One wrong word and 149 right ones here, with 150 right ones on page 2, make 299 of 300, or
  // 99.67 percent after rounding.
  std::string page1 = "recieve";
  for (int i = 0; i < 149; ++i) page1 += " cat";
  std::string page2;
  for (int i = 0; i < 150; ++i) page2 += "dog ";
  rig.window.SetTextPages({page1, page2});
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  Tabulate(ranked);
  EXPECT_EQ(Rows(ranked), std::vector<std::string>{"recieve:1"});
  EXPECT_EQ(ranked.StatisticsText(),
            "99.67 percent of the words in this document were spelled correctly. There are 1 different misspelled words.");
  // Looked for anywhere in the list, because other status texts may come after it.
  EXPECT_NE(std::find(rig.frame.status.begin(), rig.frame.status.end(), "2 of 2 pages have been processed."),
            rig.frame.status.end());
}

TEST(RankedSpelling, SuggestionsOfAWord) {
  Rig rig;
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  SuggestionList l = ranked.BuildReplaceList("recieve", 9, nullptr);
  ASSERT_FALSE(l.items.empty());
  EXPECT_EQ(l.replacement, "receive");
  l = ranked.BuildReplaceList("fooo-barr", 9, nullptr);
  // The entry that says there is nothing to suggest fills the list, but replacement stays empty,
  // so that the entry cannot be taken for a correction.
  EXPECT_EQ(l.items, std::vector<std::string>{kNoSuggestionsEntry});
  EXPECT_EQ(l.replacement, "");
  EXPECT_TRUE(rig.check->NoSuggestions());
  // A word that is correct by now leaves nothing of another word behind.
  l = ranked.BuildReplaceList("cat", 9, nullptr);
  EXPECT_TRUE(l.wordIsCorrect);
  EXPECT_TRUE(l.items.empty());
  EXPECT_EQ(l.replacement, "");
}

TEST(RankedSpelling, TheChildrensListLimitsSuggestionsWhenItCanBeLoaded) {
  struct Children : testing::NullPredictionWords {
    bool loadable = true, loaded = false;
    bool IsListLoaded(const std::string&) override { return loaded; }
    bool LoadList(const std::string& list, const std::string& path, int) override {
      EXPECT_EQ(list, "tmp/ahdchild");
      EXPECT_EQ(path, app::Paths.CommonFilesFolder + "/childDict.zwl");
      // Records the outcome the test chose, so IsListLoaded agrees with what LoadList returned and
      // a successful load is not repeated.
      loaded = loadable;
      return loaded;
    }
    bool IsWordInList(const std::string&, const std::string& word) override { return word == "receive"; }
  };
  Rig rig;
  Children children;
  // Copies the rig's ports and swaps one. The ports are handed over at construction, so a second
  // SpellCheck is needed, and it needs its lexicon folders set as well.
  SpellingPorts ports = rig.check->Ports();
  ports.predictionWords = &children;
  SpellCheck check(ports, rig.prefs);
  check.SetLexiconFolders({testing::kDictionaries});
  RankedSpelling ranked(check);
  ASSERT_TRUE(ranked.EngineReady());
  app::Settings.SpellingLimitSuggestions = true;
  EXPECT_EQ(ranked.BuildReplaceList("recieve", 9, nullptr).items, std::vector<std::string>{"receive"});
  // The hourglass over the windows while the list loads, once.
  EXPECT_EQ(rig.frame.pointers, (std::vector<int>{11, -1}));
  EXPECT_EQ(ranked.BuildReplaceList("recieve", 9, nullptr).items, std::vector<std::string>{"receive"});
  // Still the two entries of the first call: the list is loaded by now, so the second call does
  // not touch the pointer.
  EXPECT_EQ(rig.frame.pointers.size(), 2u);
  // Both flags are cleared, so that the next call has to try loading again and then fails.
  children.loadable = false;
  children.loaded = false;
  EXPECT_GT(ranked.BuildReplaceList("recieve", 9, nullptr).items.size(), 1u);
  // The user is told why every suggestion shows.
  EXPECT_EQ(rig.frame.LastStatus(), kChildListUnreadable);
  // The setting is global, so it is switched back before the test ends.
  app::Settings.SpellingLimitSuggestions = false;
}

TEST(RankedSpelling, ChangeAllReplacesOnEveryPageAndRechecksThem) {
  Rig rig;
  rig.window.SetTextPages({"teh cat teh", "the dog", "dog teh"});
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  Tabulate(ranked);
  ASSERT_EQ(Rows(ranked), std::vector<std::string>{"teh:3"});
  MisspellingRecord* teh = Find(ranked, "teh");
  // Choosing an action only marks the row; the document changes when ApplyAllChanges runs.
  teh->action = kChangeAll;
  teh->replacement = "thw";  // itself misspelled: a new row after Apply
  EXPECT_TRUE(ranked.ApplyAllChanges(nullptr));
  EXPECT_EQ(rig.window.PageText(1), "thw cat thw");
  EXPECT_EQ(rig.window.PageText(2), "the dog");
  EXPECT_EQ(rig.window.PageText(3), "dog thw");
  // The replacement went as far as page 3, and the reader is still returned to the page that was
  // shown before.
  EXPECT_EQ(rig.window.CurrentPageNumber(1), 1);
  // One group covers all the pages, so that a failure on any of them can undo them together.
  EXPECT_EQ(rig.window.groups, 1);
  EXPECT_EQ(rig.window.rollbacks, 0);
  ranked.StartRebuild();
  while (ranked.TabulateStep()) {
  }
  // Two occurrences on page 1 and one on page 3. The old row is gone, because "teh" no longer
  // stands anywhere.
  EXPECT_EQ(Rows(ranked), std::vector<std::string>{"thw:3"});
}

TEST(RankedSpelling, ChangeAllWithNothingDeletesAndAReplacementHoldingTheWordEnds) {
  Rig rig;
  rig.window.SetTextPages({"teh cat teh"});
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  // The search has to go on behind the inserted text; starting inside it would find "teh" again
  // without end. Two occurrences become four.
  EXPECT_TRUE(ranked.CorrectMisspelling("teh", "teh teh", 9));
  EXPECT_EQ(rig.window.PageText(1), "teh teh cat teh teh");
  EXPECT_TRUE(ranked.CorrectMisspelling("teh", "", 9));
  // The four words are removed and the blanks around them stay, which leaves two on each side of
  // "cat".
  EXPECT_EQ(rig.window.PageText(1), "  cat  ");
}

TEST(RankedSpelling, AFailedPageWriteLeavesTheDocumentAsItWas) {
  Rig rig;
  rig.window.SetTextPages({"teh cat", "dog", "teh"});
  // Page 2 does not hold the word, yet it lies between the two pages that do, so the failure
  // strikes in the middle of the document.
  rig.window.failingPage = 2;
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  EXPECT_FALSE(ranked.CorrectMisspelling("teh", "the", 9));
  // The group was ended without keeping, and the page texts below show that no part of the
  // correction remained.
  EXPECT_EQ(rig.window.rollbacks, 1);
  EXPECT_EQ(rig.window.PageText(1), "teh cat");
  EXPECT_EQ(rig.window.PageText(3), "teh");
  ASSERT_EQ(rig.frame.messages.size(), 1u);
  EXPECT_EQ(rig.frame.messages[0], "\"teh\" could not be changed on every page, so it was changed on none.");
}

// A replacement written into one recognised word: its blanks join it into
// that word, and nothing still leaves a word there.
TEST(RankedSpelling, AReplacementInARecognisedWordKeepsItOneWord) {
  EXPECT_EQ(FixOCRSpaces("a lot"), "a\xC2\xA0lot");
  EXPECT_EQ(FixOCRSpaces("receive"), "receive");
  // An empty replacement leaves a lone no-break space, so the recognised word does not become an
  // empty one.
  EXPECT_EQ(FixOCRSpaces(""), "\xC2\xA0");
  // The brackets and the comma around the misspelling are kept, and only the part that matches is
  // exchanged.
  EXPECT_EQ(ReplacedPageWord("(teh),", "teh", "the old"), "(the\xC2\xA0old),");
}

// Finding a misspelling on a page image: the words after the selected one
// (from the caret word without a selection), punctuation set aside.
TEST(RankedSpelling, APageImageIsSearchedFromTheWordAfterTheSelection) {
  const std::vector<std::string> words = {"\"Teh", "cat", "teh,", "dog", "(teh)"};
  // Word numbers start at 1 as in the word layer, hence the minus one.
  const auto word = [&](int32_t n) { return words.at(static_cast<std::size_t>(n - 1)); };
  struct Case {
    std::string text;
    bool caseSensitive;
    int32_t selStart, selLength, found;
  };
  // A length of 0 starts at the caret word itself, a selection after its end: from 1+0 the first
  // hit is word 1, from 1+1 it is word 3. With case respected "Teh" is passed over, so 1+0 gives
  // 3. From 5+1 nothing is left and the result is 0, as the search does not wrap. A start of 0
  // acts like 1, and empty text finds nothing.
  const Case cases[] = {
      {"teh", false, 0, 0, 1}, {"teh", false, 1, 0, 1}, {"teh", false, 1, 1, 3}, {"teh", true, 1, 0, 3},
      {"teh", false, 3, 1, 5}, {"teh", false, 5, 1, 0}, {"", false, 1, 0, 0},    {"cow", false, 1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindPageWord(c.text, c.caseSensitive, c.selStart, c.selLength, 5, word), c.found)
        << c.text << " " << c.selStart << "+" << c.selLength;
}

TEST(RankedSpelling, SkipAllAndAddCheckNoPageAgain) {
  Rig rig;
  rig.window.SetTextPages({"teh Zorblat cat", "Zorblat alot"});
  RankedSpelling ranked(*rig.check);
  ASSERT_TRUE(ranked.EngineReady());
  Tabulate(ranked);
  // "Zorblat" leads with two occurrences; "alot" and "teh" tie at one and so stand in alphabetical
  // order.
  ASSERT_EQ(Rows(ranked), (std::vector<std::string>{"Zorblat:2", "alot:1", "teh:1"}));
  Find(ranked, "Zorblat")->action = kAdd;
  Find(ranked, "teh")->action = kSkipAll;
  const int findsBefore = rig.search.finds;
  EXPECT_TRUE(ranked.ApplyAllChanges(nullptr));
  // Neither action changes the text, so applying them must not search the document at all.
  EXPECT_EQ(rig.search.finds, findsBefore);
  ranked.StartRebuild();
  while (ranked.TabulateStep()) {
  }
  EXPECT_EQ(Rows(ranked), std::vector<std::string>{"alot:1"});
  EXPECT_TRUE(rig.check->IsOnSkipAllList("teh", 9));
  EXPECT_TRUE(rig.check->IsWordCorrect("Zorblat"));
  EXPECT_FALSE(ranked.ApplyAllChanges(nullptr));  // nothing chosen
}

TEST(RankedSpelling, ContextGoesOnAndWrapsToTheFirstOccurrence) {
  Rig rig;
  rig.window.SetTextPages({"teh one", "two teh"});
  RankedSpelling ranked(*rig.check);
  EXPECT_TRUE(ranked.FindMisspellingContext("teh", 9));
  EXPECT_EQ(rig.window.CurrentPageNumber(1), 1);
  EXPECT_TRUE(ranked.FindMisspellingContext("teh", 9));
  EXPECT_EQ(rig.window.CurrentPageNumber(1), 2);
  // The hit on page 2 is at offset 4, behind "two ".
  EXPECT_EQ(rig.window.box.SelStart(), 4);
  EXPECT_TRUE(ranked.FindMisspellingContext("teh", 9));
  // No occurrence is left after page 2, so the third call goes round to the one at the start of
  // page 1.
  EXPECT_EQ(rig.window.box.SelStart(), 0);
  // Another case or another language is not this misspelling.
  EXPECT_FALSE(ranked.FindMisspellingContext("Teh", 9));
  // FakeSearch refuses language 1036, so this fails although the same word was found three times
  // under 9.
  EXPECT_FALSE(ranked.FindMisspellingContext("teh", 1036));
}

}  // namespace
}  // namespace Spelling
