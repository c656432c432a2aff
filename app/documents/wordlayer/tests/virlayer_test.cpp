// Zandrel Tessaly - GPL-3.0-or-later
// The word layer over hand-built OCR pages: its build, conversions,
// splits, queries and text writes.
#include "app/documents/wordlayer/virlayer.h"

#include "app/documents/wordlayer/tests/layerfixture.h"

namespace OCR::testing {
namespace {

using WordLayer = LayerTest;

TEST_F(WordLayer, BuildWalksRegionsLinesAndWordsInOrder) {
  auto page = HandBuiltPage({{"The quick", "brown fox"}, {"jumps"}});
  Build(page);
  const VirLayerState& s = layer.VirLayer;
  ASSERT_TRUE(s.Valid);
  EXPECT_EQ(LayerText(layer), "The quick | brown fox | jumps");
  EXPECT_EQ(layer.VirGetNumWords(1, nullptr), 5);
  EXPECT_EQ(layer.VirGetNumLines(1, nullptr), 3);
  for (int32_t w = 1; w <= 5; ++w) EXPECT_EQ(layer.VirGetWordID(w), w);
  EXPECT_EQ(layer.VirGetLineN(3).Region, 2);
  EXPECT_EQ(layer.VirGetLineN(2).FirstWord, 3);
  const VirWord fox = layer.VirGetWordN(1, nullptr, 4);
  EXPECT_EQ(fox.Text, "fox");
  EXPECT_EQ(fox.LineIndex, 2);
  EXPECT_EQ((VirRect{fox.Left, fox.Top, fox.Right, fox.Bottom}),
            (VirRect{230, 150, 330, 190}));
  EXPECT_EQ(layer.VirGetLineRectOfWord(fox), (VirRect{110, 150, 330, 190}));
  EXPECT_EQ(layer.VirGetRegionNumberOfWord(fox), 1);
  // One build with useTemp false sorts the note table once, even when there are no notes.
  EXPECT_EQ(host.sorted, 1);
  EXPECT_TRUE(reports.empty());
}

// VirValidate returns at once while Valid is set, so changing the host's page has no effect until
// VirInvalidate is called. After that the null page argument makes it ask the host for the page.
TEST_F(WordLayer, AValidLayerIsKeptWhateverPageIsAskedFor) {
  Build(HandBuiltPage({{"one two"}}));
  host.poolPage = HandBuiltPage({{"other page words"}});
  layer.VirValidate(nullptr, 1, nullptr);
  EXPECT_EQ(LayerText(layer), "one two");
  layer.VirInvalidate();
  layer.VirValidate(nullptr, 1, nullptr);
  EXPECT_EQ(LayerText(layer), "other page words");
}

// Extraction reads a stored page through a layer of its own over the same
// host: neither layer sees the other's words, edits or staleness.
TEST_F(WordLayer, TwoLayersOverOneHostKeepTheirOwnPages) {
  Build(HandBuiltPage({{"shown page"}}));
  OCR::WordLayer other(host);
  // Passing true for useTemp sends the build through SortTemp and VirMergeNotesTemp, which is what
  // the two sort counters at the end tell apart.
  other.VirBuild(HandBuiltPage({{"a stored page here"}}), 1, true, nullptr);
  EXPECT_EQ(LayerText(other), "a stored page here");
  EXPECT_EQ(LayerText(layer), "shown page");
  EXPECT_EQ(layer.VirGetNumWords(1, nullptr), 2);
  EXPECT_EQ(other.WordNumberToVirIndex(4, 1), 4);
  EXPECT_EQ(layer.WordNumberToVirIndex(4, 1), 3) << "past the shown page's end";
  other.VirSetWordNText(1, 2, "stone");
  other.VirInvalidate();
  EXPECT_TRUE(layer.VirLayer.Valid);
  EXPECT_EQ(LayerText(layer), "shown page");
  EXPECT_EQ(host.sortedTemp, 1) << "the stored page's notes came from the Temp table";
  EXPECT_EQ(host.sorted, 1);
}

// A doc of 0 makes VirValidate ask the host for the active document, and a null page makes it ask
// for the page number. Each lookup can fail by itself, and both failures return before VirBuild,
// so Valid stays false.
TEST_F(WordLayer, ValidateWithoutDocumentOrPageLeavesTheLayerStale) {
  host.activeDoc = 0;
  layer.VirValidate(nullptr, 0, nullptr);
  EXPECT_TRUE(Reported("VirValidate: no active doc"));
  host.activeDoc = 1;
  host.numOcrPage = 0;
  layer.VirValidate(nullptr, 0, nullptr);
  EXPECT_TRUE(Reported("VirValidate: no page"));
  EXPECT_FALSE(layer.VirLayer.Valid);
}

TEST_F(WordLayer, APageWithoutRegionsGivesNoLinesAndAnUnwalkablePageStillBuilds) {
  Build(HandBuiltPage({}));
  EXPECT_EQ(layer.VirLayer.NumLines, 0);
  EXPECT_EQ(layer.VirLayer.NumWords, 0);
  // The null page raises inside the first guarded step, which reports it under the name VirBuild.
  // The later steps still run and Valid is set, so Valid means that a build has run, not that
  // there are words.
  layer.VirBuild(nullptr, 1, false, nullptr);
  EXPECT_TRUE(Reported("VirBuild"));
  EXPECT_TRUE(layer.VirLayer.Valid);
}

// A layer of OCR words 1..3 with note words between: N7 w1 w2 N9 N9 w3.
void NoteWordsBetween(OCR::WordLayer& layer) {
  VirLayerState& s = layer.VirLayer;
  const int32_t ids[] = {-7, 1, 2, -9, -9, 3};
  s.NumWords = 6;
  // The entries are written straight into the table, so it must already be allocated, and nothing
  // but WordID and LineIndex is set.
  for (int32_t i = 1; i <= 6; ++i) s.Words[static_cast<std::size_t>(i)].WordID = ids[i - 1];
  s.NumLines = 1;
  s.Lines[1] = VirLine{1, 6, 1};
  for (int32_t i = 1; i <= 6; ++i) s.Words[static_cast<std::size_t>(i)].LineIndex = 1;
  s.Valid = true;
  // Writing IDs by hand bypasses VirInsertWord, so the prefix table has to be marked stale here or
  // the conversions would answer from an older one.
  s.PrefixStale = true;
}

struct Conversion {
  int32_t in;
  int32_t out;
};

class IndexToNumber : public WordLayer, public ::testing::WithParamInterface<Conversion> {};
// Index 1 is a note word with no OCR word before it, hence 0. Index 5 is the second word of note 9
// and still counts the two OCR words before it.
TEST_P(IndexToNumber, CountsOcrWordsUpToTheIndex) {
  NoteWordsBetween(layer);
  EXPECT_EQ(layer.VirIndexToWordNumber(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Cases, IndexToNumber,
                         ::testing::Values(Conversion{1, 0}, Conversion{2, 1}, Conversion{4, 2},
                                           Conversion{5, 2}, Conversion{6, 3},
                                           Conversion{7, 4},  // past the end: count + 1
                                           Conversion{100, 4}));

class NumberToIndex : public WordLayer, public ::testing::WithParamInterface<Conversion> {};
// A negative number is taken by its magnitude, so -3 finds the third OCR word at index 6. The
// layer is already valid, so the VirValidate call inside changes nothing.
TEST_P(NumberToIndex, FindsTheNthOcrWord) {
  NoteWordsBetween(layer);
  EXPECT_EQ(layer.WordNumberToVirIndex(GetParam().in, 1), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Cases, NumberToIndex,
                         ::testing::Values(Conversion{0, 0}, Conversion{1, 2}, Conversion{2, 3},
                                           Conversion{3, 6}, Conversion{-3, 6},
                                           Conversion{4, 7}));  // beyond: NumWords + 1

TEST_F(WordLayer, ConversionsOnAStaleLayerGiveTheirArgument) {
  NoteWordsBetween(layer);
  layer.VirInvalidate();
  // With the layer stale the argument comes back as it is; on the valid layer the same index 5
  // would give 2.
  EXPECT_EQ(layer.VirIndexToWordNumber(5), 5);
}

TEST_F(WordLayer, ConversionsFollowInsertions) {
  Build(HandBuiltPage({{"a b c"}}));
  EXPECT_EQ(layer.WordNumberToVirIndex(2, 1), 2);
  // The insertion moves b and c up to 3 and 4 and marks the prefix table stale, so the next
  // conversion finds OCR word 2 at index 3. The ID set by hand below is in place before that
  // rebuild.
  layer.VirInsertWord(1, 0);
  layer.VirLayer.Words[2].WordID = -4;
  EXPECT_EQ(layer.WordNumberToVirIndex(2, 1), 3);
  EXPECT_EQ(layer.VirIndexToWordNumber(3), 2);
  EXPECT_EQ(LayerText(layer), "a b b c");  // the opened slot still holds the old text
}

TEST_F(WordLayer, SplittingAtTheFirstWordLeavesAnEmptyLineWithoutReport) {
  Build(HandBuiltPage({{"a b", "c d"}}));
  layer.VirCreateLine(3, 0);  // word 3 starts line 2
  const VirLayerState& s = layer.VirLayer;
  ASSERT_EQ(s.NumLines, 3);
  EXPECT_EQ(s.Lines[2].NumWords, 0);
  EXPECT_EQ(s.Lines[3].FirstWord, 3);
  EXPECT_EQ(s.Lines[3].NumWords, 2);
  EXPECT_EQ(s.Lines[3].Region, 1);
  EXPECT_EQ(s.Words[4].LineIndex, 3);
  EXPECT_TRUE(reports.empty());
  layer.VirCreateLine(2, 5);  // in the middle of line 1
  EXPECT_EQ(LayerText(layer), "a | b |  | c d");
  EXPECT_EQ(s.Lines[2].Region, 5);
}

TEST_F(WordLayer, InsertingAtTheEndMovesNothing) {
  Build(HandBuiltPage({{"a b"}}));
  layer.VirLayer.Words[3].WordID = 42;  // a left-over entry
  // With a equal to the old count there is nothing to shift, and the ID is cleared only when
  // something shifts. The caller has to fill the new entry itself.
  layer.VirInsertWord(2, 0);
  EXPECT_EQ(layer.VirLayer.NumWords, 3);
  EXPECT_EQ(layer.VirLayer.Words[3].WordID, 42);
  EXPECT_EQ(layer.VirLayer.Lines[1].NumWords, 3);
}

TEST_F(WordLayer, TablesGrowAtTheirBoundAndRefuseIndexesOutsideThem) {
  Build(HandBuiltPage({{"a"}}));
  EXPECT_THROW(layer.VirGetWordID(0), std::out_of_range);
  EXPECT_THROW(layer.VirGetWordID(kVirInitialWords + 1), std::out_of_range);
  EXPECT_NO_THROW(layer.VirGetWordID(kVirInitialWords));  // a left-over entry
  for (int i = 0; i < kVirInitialWords; ++i) {
    layer.VirInsertWord(layer.VirLayer.NumWords, 0);
    // The next insertion reads the line of the word it follows, so each new entry needs a valid
    // LineIndex; a left-over 0 would raise out_of_range.
    layer.VirLayer.Words[static_cast<std::size_t>(layer.VirLayer.NumWords)].LineIndex = 1;
  }
  // When the count reaches 512 the bound grows to 512 + 128 = 640, which with the unused slot 0
  // makes 641 entries.
  EXPECT_GE(layer.VirLayer.Words.size(), static_cast<std::size_t>(kVirInitialWords + 129));
}

TEST_F(WordLayer, LinesWithoutBoxesKeepTheirRectangles) {
  Build(HandBuiltPage({{"a b"}}));
  VirLayerState& s = layer.VirLayer;
  // A word whose Right is zero or negative counts as having no box. With both words like that the
  // line keeps its rectangle, shown by the 7 surviving; once word 1 has a box again, it alone
  // decides the result.
  s.Words[1].Right = 0;
  s.Words[2].Right = -5;
  s.Lines[1].Left = 7;
  layer.VirRecomputeLineRects();
  EXPECT_EQ(s.Lines[1].Left, 7);
  s.Words[1].Right = 300;
  layer.VirRecomputeLineRects();
  EXPECT_EQ((VirRect{s.Lines[1].Left, s.Lines[1].Top, s.Lines[1].Right, s.Lines[1].Bottom}),
            (VirRect{110, 100, 300, 140}));
}

TEST_F(WordLayer, FirstLineOfRegion) {
  Build(HandBuiltPage({{"a", "b"}, {"c"}, {"d"}, {"e"}, {"f"}}));
  EXPECT_EQ(layer.VirGetFirstLineOfRegion(2), 3);
  EXPECT_EQ(layer.VirGetFirstLineOfRegion(0), 0);
  EXPECT_EQ(layer.VirGetFirstLineOfRegion(-3), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(layer.VirGetFirstLineOfRegion(7), 0);
  EXPECT_TRUE(Reported("VirGetFirstLineOfRegion"));
}

TEST_F(WordLayer, IndexOfAnOcrWordObjectCountsNoteWordsInFront) {
  auto page = HandBuiltPage({{"a b c"}});
  Build(page);
  layer.VirInsertWord(0, 0);
  layer.VirLayer.Words[1] = VirWord{-3, "note"};
  // The note word in front shifts OCR word 2 to index 3. A word from another page gives 1 plus a
  // report, so the return value alone does not tell a miss from a hit on the first entry.
  EXPECT_EQ(layer.VirGetIndexOfWord(1, page, page->GetWordN(2)), 3);
  auto other = HandBuiltPage({{"x"}});
  EXPECT_EQ(layer.VirGetIndexOfWord(1, page, other->GetWordN(1)), 1);
  EXPECT_TRUE(Reported("VirGetIndexOfWord"));
}

TEST_F(WordLayer, ContainerLeftIsTheRegionsLeftHalvedOnTheColourDisplay) {
  auto page = HandBuiltPage({{"a"}, {"b"}});  // regions at left 100 and 101
  Build(page);
  EXPECT_EQ(layer.VirGetWordContainerLeft(1, layer.VirGetWordN(1, nullptr, 2)), 101);
  host.colour150 = true;
  EXPECT_EQ(layer.VirGetWordContainerLeft(1, layer.VirGetWordN(1, nullptr, 2)), 50);  // 50.5 to even
  EXPECT_EQ(HalveToEven(51), 26);
  // A line opened for a note has no region: its own left.
  VirLayerState& s = layer.VirLayer;
  // Any region below 1 makes the method use the line's own left: 77 halves to 38.5, which rounds
  // to the even 38.
  s.Lines[1].Region = -2;
  s.Lines[1].Left = 77;
  EXPECT_EQ(layer.VirGetWordContainerLeft(1, layer.VirGetWordN(1, nullptr, 1)), 38);
}

TEST_F(WordLayer, SettingAWordsTextWritesThroughToThePageOrTheNote) {
  auto page = HandBuiltPage({{"teh cat"}});
  host.notes.push_back(LaidOutNote(7, "first  secnod\tthird"));
  host.notes[0].position = 4;  // behind OCR word 2, kept
  Build(page);
  EXPECT_EQ(LayerText(layer), "teh cat | first secnod third");
  layer.VirSetWordNText(1, 1, "the");
  EXPECT_EQ(page->GetWordN(1)->Text(), "the");
  EXPECT_EQ(layer.VirLayer.Words[1].Text, "the");
  // The note's words are entries 3 to 5, so entry 4 is its piece 1. Only that piece changes; the
  // double space and the tab stay, although the layer's words do not contain them.
  layer.VirSetWordNText(1, 4, "second");
  EXPECT_EQ(host.notes[0].text, "first  second\tthird");
  EXPECT_EQ(host.notes[0].annotation->text, "first  second\tthird");

  // An ID of 0 belongs to neither page nor note, so the write is reported and the page keeps its
  // word.
  layer.VirLayer.Words[2].WordID = 0;
  layer.VirSetWordNText(1, 2, "x");
  EXPECT_TRUE(Reported("VirSetWordNText: WordID"));
  EXPECT_EQ(page->GetWordN(2)->Text(), "cat");
  layer.VirSetWordNText(1, 0, "x");
  EXPECT_TRUE(Reported("VirSetWordNText"));

  // The edit writes first and then marks the layer stale, which is why the plain write further
  // down is refused and leaves the page at "The".
  layer.VirEditWordNText(1, 1, "The");
  EXPECT_FALSE(layer.VirLayer.Valid);
  EXPECT_EQ(page->GetWordN(1)->Text(), "The");
  EXPECT_EQ(host.invalidated, 1);
  EXPECT_EQ(host.dirty, 1);
  EXPECT_EQ(host.ocrDirty, 1);
  EXPECT_EQ(host.modified, 1);
  reports.clear();
  layer.VirSetWordNText(1, 1, "again");
  EXPECT_TRUE(Reported("VirSetWordNText"));
  EXPECT_EQ(page->GetWordN(1)->Text(), "The");
}

}  // namespace
}  // namespace OCR::testing
