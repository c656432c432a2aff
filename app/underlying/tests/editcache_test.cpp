// Zandrel Tessaly - GPL-3.0-or-later
// The edit cache across a new recognition: old and new words matched by
// their boxes, conflicts settled one by one or all at once.
#include "app/underlying/editcache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/underlying/tests/nullports.h"

namespace CacheOCREditsModule {
namespace {

// The fields after the text run top, left, bottom, right. Each box is 90 wide and 40 high, so
// Box("cat", 0) is {"cat", 100, 0, 140, 90}.
CachedOCRWord Box(const std::string& text, int32_t left, int32_t top = 100) {
  return {text, top, left, top + 40, left + 90};
}

// One window whose page is recognised again: the layer before and after.
class Ports final : public testing::NullCachePorts {
 public:
  bool PageContainsModifiedOCRInfo(int16_t) override { return edited; }
  bool HasOcrPage(int16_t) override { return true; }
  int32_t NumWords(int16_t) override { return static_cast<int32_t>(layer.size()); }
  // Word numbers start at 1, the vector at 0.
  CachedOCRWord Word(int16_t, int32_t n) override { return layer[static_cast<size_t>(n - 1)]; }
  // Records the write besides changing the layer, so a word rewritten with its present text still
  // shows up in written.
  void EditWordText(int16_t, int32_t n, const std::string& text) override {
    layer[static_cast<size_t>(n - 1)].Text = text;
    written[n] = text;
  }
  // Hands out the prepared answers in order and settles each conflict once they run out, so a test
  // without answers sees every conflict shown.
  int16_t ShowConflict(int16_t, const OCRWordConflict& c) override {
    shown.push_back(c.WordIndex);
    const int16_t a = answers.empty() ? kSettled : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
  void ReportUnplaced(int16_t, const std::vector<CachedOCRWord>& words) override {
    for (const auto& w : words) unplaced.push_back(w.Text);
  }
  void StoreSettledWords(int16_t doc) override { stored.push_back(doc); }
  bool edited = true;
  std::vector<CachedOCRWord> layer;
  std::vector<int16_t> answers;
  std::vector<int32_t> shown;
  std::map<int32_t, std::string> written;
  std::vector<std::string> unplaced;
  std::vector<int16_t> stored;  // documents whose settled words were stored
};

TEST(EditCacheTest, NewWordsMeetTheKeptWordsByTheirBoxes) {
  struct Case {
    const char* what;
    std::vector<CachedOCRWord> before, after;
    std::vector<int32_t> conflicts;  // word indexes in the new layer
    std::vector<std::string> unplaced;
  };
  // Each edge may differ by up to 5: a left edge moved from 0 to 5 matches, one moved to 6 does
  // not, and its kept word ends up unplaced. A kept word is not used up by a match, so "cot" and
  // "cut" both conflict with "cat". A kept word that no new word is compared with, such as "two",
  // is reported.
  const std::vector<Case> cases = {
      {"same boxes, one text differs", {Box("cat", 0), Box("sat", 100)}, {Box("cat", 0), Box("sad", 100)}, {2}, {}},
      {"edges moved by 5 still match", {Box("cat", 0)}, {{"cot", 105, 5, 145, 95}}, {1}, {}},
      {"an edge moved by 6 matches nothing", {Box("cat", 0)}, {{"cot", 100, 6, 140, 90}}, {}, {"cat"}},
      {"letter case alone is no conflict", {Box("Cat", 0)}, {Box("cAT", 0)}, {}, {}},
      {"two kept words fit: the first is compared", {Box("one", 0), Box("two", 3)}, {Box("xyz", 1)}, {1},
       {"two"}},
      {"two new words on one kept word each raise a conflict", {Box("cat", 0)}, {Box("cot", 0), Box("cut", 2)},
       {1, 2}, {}},
      {"fewer words: no shifted correction, the lost one reported",
       {Box("The", 0), Box("cat", 100), Box("sat", 200)}, {Box("The", 0), Box("sad", 200)}, {2}, {"cat"}},
  };
  for (const Case& c : cases) {
    Ports ports;
    EditCache cache(ports);
    ports.layer = c.before;
    // The order stands for a new recognition: the old words are kept, the layer is exchanged, then
    // the kept words are compared with the new layer.
    cache.CacheOCREdits(3);
    ports.layer = c.after;
    cache.UncacheOCREdits(3);
    EXPECT_EQ(ports.shown, c.conflicts) << c.what;
    EXPECT_EQ(ports.unplaced, c.unplaced) << c.what;
    // A settled answer makes the cache write nothing itself; writing the chosen text is left to
    // the conflict dialog, which is faked here.
    EXPECT_TRUE(ports.written.empty()) << c.what;
    // No job may stay pending after the comparison.
    EXPECT_LE(cache.GetSaveZoneDoc(), 0) << c.what;
    // The page is stored after the dialog, and only when it was asked.
    EXPECT_EQ(ports.stored, c.conflicts.empty() ? std::vector<int16_t>{} : std::vector<int16_t>{3}) << c.what;
  }
}

TEST(EditCacheTest, RestoringAllOldWordsOverridesTheAnswersGivenBefore) {
  Ports ports;
  EditCache cache(ports);
  ports.layer = {Box("aa", 0), Box("bb", 100), Box("cc", 200), Box("dd", 300)};
  cache.CacheOCREdits(1);
  ports.layer = {Box("AX", 0), Box("BX", 100), Box("CX", 200), Box("DX", 300)};
  // The third conflict is answered with "all old". The fourth is then not shown, yet all four
  // words are written, the two settled earlier included.
  ports.answers = {kSettled, kSettled, kAllOld};
  cache.UncacheOCREdits(1);
  EXPECT_EQ(ports.shown, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ports.written, (std::map<int32_t, std::string>{{1, "aa"}, {2, "bb"}, {3, "cc"}, {4, "dd"}}));

  ports.layer = {Box("aa", 0), Box("bb", 100)};
  cache.CacheOCREdits(1);
  ports.layer = {Box("AX", 0), Box("BX", 100)};
  // The map gathers writes across calls, so the first half's entries have to go before the second
  // half is compared.
  ports.written.clear();
  ports.answers = {kAllNew};
  cache.UncacheOCREdits(1);
  // "All new" writes the new texts too, even though the layer already holds them.
  EXPECT_EQ(ports.written, (std::map<int32_t, std::string>{{1, "AX"}, {2, "BX"}}));
}

TEST(EditCacheTest, APageNeverEditedOrAnotherDocumentsJobComparesNothing) {
  Ports ports;
  EditCache cache(ports);
  ports.edited = false;
  ports.layer = {Box("cat", 0)};
  cache.CacheOCREdits(2);
  // With no edits on the page nothing is kept, so the later call has no job and the save document
  // stays -1.
  EXPECT_TRUE(cache.Cache().empty());
  ports.layer = {Box("cot", 0)};
  cache.UncacheOCREdits(2);
  EXPECT_TRUE(ports.shown.empty());
  EXPECT_EQ(cache.GetSaveZoneDoc(), -1);

  ports.edited = true;
  ports.layer = {Box("cat", 0)};
  cache.CacheOCREdits(2);
  ports.layer = {Box("cot", 0)};
  cache.UncacheOCREdits(5);  // another document: still pending
  EXPECT_TRUE(ports.shown.empty());
  EXPECT_TRUE(ports.stored.empty());
  EXPECT_EQ(cache.GetSaveZoneDoc(), 2);
  // The call for document 5 left the job of document 2 intact, so the conflict is raised now.
  cache.UncacheOCREdits(2);
  EXPECT_EQ(ports.shown, std::vector<int32_t>{1});
  cache.UncacheOCREdits(2);  // nothing pending any more
  EXPECT_EQ(ports.shown, std::vector<int32_t>{1});
  // A box far from every kept word gives an empty word rather than an error.
  EXPECT_TRUE(EditCache::WordIsEmpty(cache.FindWordMatch(Box("x", 5000))));
}

TEST(EditCacheTest, TheUnplacedWordsAreCountedAndTheFirstEightNamed) {
  EXPECT_EQ(UnplacedWordsText({Box("cat", 0)}),
            "1 word of the page before has no place on the page recognised again: cat");
  std::vector<CachedOCRWord> many;
  // Nine words are one more than the eight that are named, which brings out the closing "..."; the
  // count still gives all nine.
  for (int i = 1; i <= 9; ++i) many.push_back(Box("w" + std::to_string(i), i * 100));
  EXPECT_EQ(UnplacedWordsText(many),
            "9 words of the page before have no place on the page recognised again: "
            "w1, w2, w3, w4, w5, w6, w7, w8, ...");
}

}  // namespace
}  // namespace CacheOCREditsModule
