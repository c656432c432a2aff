// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/langtags.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/tests/nullports.h"
#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

// A tag as [start, end) and its language.
struct Tag {
  // The end is exclusive: a tag on words 1 to 3 reads as {1, 4}.
  int32_t start, end, language;
  bool operator==(const Tag&) const = default;
};

// Copies the tags in table order, counting from one, so comparing the result checks their order as
// well as their ranges.
std::vector<Tag> Tags(const app::AnnotationTables& t) {
  std::vector<Tag> out;
  for (int32_t i = 1; i <= t.GetNumLangTags(); ++i)
    out.push_back({t.GetLangTagStart(i), t.GetLangTagStart(i) + t.GetLangTagLength(i),
                   t.GetLangTagLanguage(i)});
  return out;
}

// The language boxes' way: remove the range's tags, then tag it.
void SetLanguage(ImageLangTags& tags, int32_t first, int32_t last, int32_t language) {
  // Both words are included, hence the + 1. If the removal fails, ASSERT_TRUE leaves this helper
  // before a tag is added.
  ASSERT_TRUE(tags.RemoveImageLangTags(first, last - first + 1));
  tags.AddImageLangTags(first, last - first + 1, language);
}

constexpr int32_t L = 12, M2 = 7;

struct LangCase {
  const char* name;
  // Here the last word is included, unlike the exclusive end in after, so {1, 3, L} is expected
  // back as {1, 4, L}.
  std::vector<std::tuple<int32_t, int32_t, int32_t>> settings;  // first, last word, language (0 remove)
  std::vector<Tag> after;
};

class LangTagsTest : public ::testing::TestWithParam<LangCase> {};

TEST_P(LangTagsTest, TableAfterChanges) {
  app::AnnotationTables t;
  NullWordNumbering words;
  ImageLangTags tags(t, words);
  for (const auto& [first, last, language] : GetParam().settings) {
    // A plain removal, which leaves the gap it made.
    if (language == 0) {
      tags.RemoveImageLangTags(first, last - first + 1);
    } else {
      SetLanguage(tags, first, last, language);
    }
  }
  EXPECT_EQ(Tags(t), GetParam().after);
}

// In InsideLeavesUnchanged, setting words 3 to 4 first removes them, leaving {1, 3} and {5, 10}.
// The new tag {3, 5} then touches both and all three join into {1, 10}. In
// OtherLanguageAtEndKeepsPlace the tag for words 3 to 4 is added last but listed first, so the
// table is kept in order of start rather than of insertion.
INSTANTIATE_TEST_SUITE_P(
    Cases, LangTagsTest,
    ::testing::Values(
        LangCase{"TouchingMerges", {{1, 3, L}, {4, 6, L}, {7, 8, L}}, {{1, 9, L}}},
        LangCase{"InsideLeavesUnchanged", {{1, 9, L}, {3, 4, L}}, {{1, 10, L}}},
        LangCase{"SpanningWordsMergeAndOthersMoveDown",
                 {{1, 2, L}, {5, 6, L}, {9, 10, L}, {20, 21, M2}, {2, 9, L}},
                 {{1, 11, L}, {20, 22, M2}}},
        LangCase{"RemovalFromMiddleSplits", {{1, 9, L}, {4, 5, 0}}, {{1, 4, L}, {6, 10, L}}},
        LangCase{"RemovalCoversWholeTags", {{2, 3, L}, {6, 7, M2}, {1, 9, 0}}, {}},
        LangCase{"OtherLanguageInsideSplits", {{1, 9, L}, {4, 5, M2}},
                 {{1, 4, L}, {4, 6, M2}, {6, 10, L}}},
        LangCase{"OtherLanguageAtEndKeepsPlace", {{5, 6, M2}, {3, 4, L}}, {{3, 5, L}, {5, 7, M2}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LangTagsQueries, ImagePositionsAnswerTagOrReadingLanguage) {
  app::AnnotationTables t;
  NullWordNumbering words;
  ImageLangTags tags(t, words);
  // Words 5 to 8 are tagged, so the tag ends at 9 and position 9 is already outside it.
  SetLanguage(tags, 5, 8, L);
  // A position before a tag gives its start, inside its end, after none.
  EXPECT_EQ(NextLangChangePosInImage(t, words, 2), 5);
  EXPECT_EQ(NextLangChangePosInImage(t, words, 6), 9);
  EXPECT_EQ(NextLangChangePosInImage(t, words, 9), kNotFoundPosition);
  EXPECT_EQ(ForeignLangAtImagePos(t, words, 6, 9), L);
  // No tag covers position 9, so the reading language passed as the last argument comes back.
  EXPECT_EQ(ForeignLangAtImagePos(t, words, 9, 9), 9);
}

TEST(LangTagsQueries, SelectionBeforeFirstWordCountsFromWordOne) {
  // Virtual 1..2 are a note before the first recognised word.
  struct NoteFirst : NullWordNumbering {
    // Virtual 1 and 2 lie before the first word and give 0, and virtual 3 is word 1.
    int32_t ToWordNumber(int32_t v) override { return v <= 2 ? 0 : v - 2; }
    int32_t ToVirIndex(int32_t w) override { return w + 2; }
  } words;
  app::AnnotationTables t;
  ImageLangTags tags(t, words);
  // Virtual 1 to 4 convert to words 0 to 2. The start is raised to word 1, which leaves words 1
  // and 2, stored as {1, 3}.
  SetLanguage(tags, 1, 4, L);
  EXPECT_EQ(Tags(t), (std::vector<Tag>{{1, 3, L}}));
}

TEST(LangTagsQueries, TextRunsAnswerAndTheBoxIsLeftAsItWas) {
  ATX45Lib::TextDocument box;
  box.SetText("one deux trois four");
  box.SetSelStart(4);
  // Counting from zero, the run covers characters 4 to 13 and so ends at 14.
  box.SetSelLength(10);  // "deux trois"
  SetTextSelectionLanguage(box, L);
  // A selection away from the tagged run, which the queries below must leave in place.
  box.SetSelStart(1);
  box.SetSelLength(2);
  EXPECT_EQ(NextLangChangePosInText(box, 0), 4);    // untagged: the start of the run
  EXPECT_EQ(NextLangChangePosInText(box, 6), 14);   // inside: its end
  EXPECT_EQ(NextLangChangePosInText(box, 15), kNotFoundPosition);
  EXPECT_EQ(ForeignLangAtTextPos(box, 6, 9), L);
  EXPECT_EQ(ForeignLangAtTextPos(box, 16, 9), 9);
  EXPECT_EQ(box.SelStart(), 1);
  EXPECT_EQ(box.SelLength(), 2);
  // The selection is still in "one", which has no tag, so the fallback 9 is returned.
  EXPECT_EQ(ForeignLangAtCaret(box, 9), 9);
}

}  // namespace
}  // namespace Highlight
