// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/registry.h"

#include <gtest/gtest.h>

#include "app/vocabulary/tests/vocabularyfakes.h"
#include "outside/prediction/foresel.h"
#include "platform/testing/treepaths.h"

namespace Vocabulary {
namespace {

using testing::MemoryRegistry;
using testing::RecordingFrame;

// Checks how lists are kept as numbered registry records, how the records are rewritten, renamed
// and deleted, and how the factory lists reach a new user. A record is a path, a flag number and a
// colour letter, stored under VocabularyList1 and so on, with VocabularyListCount beside them. The
// tests seed a registry in memory, call the functions under test and then look at the raw values.
// The factory tests add two temporary folders, one to copy from and one to copy to.
TEST(VocabularyRegistryTest, RecordsReadAsPathFlagsAndColour) {
  struct Case {
    const char* record;
    const char* path;
    int flags;
    int16_t colour;
  } cases[] = {
      {"/lists/Spelling.zwl 7 g", "/lists/Spelling.zwl", 7, 10},
      {"/lists/Spelling.zwl 12", "/lists/Spelling.zwl", 12, 14},
      {"/lists/Spelling.zwl", "/lists/Spelling.zwl", 15, 14},
      {"/lists/Spelling.zwl g", "/lists/Spelling.zwl", 15, 10},
      {"/lists/Spelling.zwl 3 N", "/lists/Spelling.zwl", 3, 14},
      {"/lists/Spelling.zwl 2 P", "/lists/Spelling.zwl", 2, 17},
      {"/lists/Spelling.zwl 31 a", "/lists/Spelling.zwl", 15, 19},  // four low bits only
  };
  // Missing flags read as 15 and a missing letter as colour 14; the two are independent, so "g"
  // alone still gives 10. The N record gives 14 as well. In the last row 31 & 15 leaves 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const auto info = ParseRecord(c.record);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->path, c.path);
    EXPECT_EQ(info->Flags(), c.flags);
    EXPECT_EQ(info->clr, c.colour);
  }
  EXPECT_FALSE(ParseRecord("/a.zwl 1"));  // 8 characters
  EXPECT_FALSE(ParseRecord(""));
}

// Both kinds of slash end the folder part, and spaces around the name are dropped. The ending is
// cut in lower case only, so "Words.ZWL" keeps it, and a path that ends in a slash has an empty
// name.
TEST(VocabularyRegistryTest, ListNamesAndRecordTexts) {
  EXPECT_EQ(ListNameFromPath("/home/u/Settings/Homophone II.zwl"), "Homophone II");
  EXPECT_EQ(ListNameFromPath("C:\\Lists\\ Words.zwl "), "Words");
  EXPECT_EQ(ListNameFromPath("/x/Words.ZWL"), "Words.ZWL");
  EXPECT_EQ(ListNameFromPath("Words.zwl"), "Words");
  EXPECT_EQ(ListNameFromPath("/x/"), "");
  EXPECT_EQ(RecordText("/l/a.zwl", 7, 10), "/l/a.zwl 7 g");
  EXPECT_EQ(RecordText("/l/a.zwl", 1, 0), "/l/a.zwl 1");
  // A colour outside the six is written without a letter and reads back yellow.
  EXPECT_EQ(RecordText("/l/a.zwl", 3, 12), "/l/a.zwl 3");
  EXPECT_EQ(ParseRecord(RecordText("/l/list.zwl", 3, 12))->clr, 14);
}

// List b has no flag set, so it is not in use and gets no record. a and c become 1 and 2, the old
// third record is removed, and the count returned matches the count stored.
TEST(VocabularyRegistryTest, WritingNumbersTheListsInUseWithoutGaps) {
  MemoryRegistry store;
  ListRegistry registry(store);
  store.values = {{"VocabularyListCount", "3"},
                  {"VocabularyList1", "old1"},
                  {"VocabularyList2", "old2"},
                  {"VocabularyList3", "old3"}};
  // The four booleans make up the flag number: the first three set give 7, and the first alone, as
  // in c, gives 1.
  VocabularyListInfo a{"a", "/l/a.zwl", true, true, true, false, 10};
  VocabularyListInfo b{"b", "/l/b.zwl", false, false, false, false, 14};
  VocabularyListInfo c{"c", "/l/c.zwl", true, false, false, false, 0};
  EXPECT_EQ(registry.WriteAll({a, b, c}), 2);
  EXPECT_EQ(store.values["VocabularyList1"], "/l/a.zwl 7 g");
  EXPECT_EQ(store.values["VocabularyList2"], "/l/c.zwl 1");
  EXPECT_FALSE(store.Has("VocabularyList3"));
  EXPECT_EQ(store.values["VocabularyListCount"], "2");
}

// Deleting keeps the other records under their numbers and leaves the count at 3, in contrast to
// WriteAll, which closes gaps.
TEST(VocabularyRegistryTest, DeleteLeavesAGapAndRenameKeepsTheOptions) {
  MemoryRegistry store;
  ListRegistry registry(store);
  store.values = {{"VocabularyListCount", "3"},
                  {"VocabularyList1", "/l/a.zwl 7 g"},
                  {"VocabularyList2", "/l/b.zwl 14 y"},
                  {"VocabularyList3", "/l/c.zwl 1"}};
  // The new path comes first and the old one second. Only the path is replaced; " 14 y" stays. The
  // second call fails because no record has the old path any more.
  EXPECT_TRUE(registry.RenameRecord("/l/bee.zwl", "/l/b.zwl"));
  EXPECT_EQ(store.values["VocabularyList2"], "/l/bee.zwl 14 y");
  EXPECT_FALSE(registry.RenameRecord("/l/x.zwl", "/l/b.zwl"));
  EXPECT_TRUE(registry.DeleteRecord("/l/a.zwl"));
  EXPECT_FALSE(store.Has("VocabularyList1"));
  EXPECT_EQ(registry.Count(), 3);
  EXPECT_FALSE(registry.DeleteRecord("/l/a.zwl"));
  // The gap and the records after it read as before.
  const auto records = registry.Records();
  ASSERT_EQ(records.size(), 3u);
  // A gap is returned as an empty text, so place i always belongs to record i + 1. Code that walks
  // the records has to skip the empty ones.
  EXPECT_EQ(records[0], "");
  EXPECT_EQ(records[2], "/l/c.zwl 1");
}

// common plays the folder of shipped files and user the one that receives the copies. Both are
// made anew for each test, and registry is declared after the store it works on.
class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common = zt::testing::MakeTempDir("common");
    user = zt::testing::MakeTempDir("user");
  }
  // Writes a real list file with a single word, under the name it has in the shipped folder.
  void Factory(const char* name) { testing::WriteList(common + "/" + name, {{"word", ""}}); }
  std::string common, user;
  MemoryRegistry store;
  ListRegistry registry{store};
  RecordingFrame frame;
};

// All seven files are copied where the user has none, but just the two "II" lists are registered,
// homophones before confusables. Their flags are 14, which is 15 without the lowest bit.
TEST_F(FactoryTest, EnglishUserGetsSevenFilesAndTwoRecords) {
  for (const char* f : {"HomophoneEnglishI.zwl", "HomophoneEnglishII.zwl", "HomophoneEnglishIII.zwl",
                        "ConfusableEnglishI.zwl", "ConfusableEnglishII.zwl", "ConfusableEnglishIII.zwl",
                        "dinosaur.zwl"}) {
    Factory(f);
  }
  // The user already has a file of the target name. It must come through the set-up unchanged,
  // even though the shipped one is there to copy.
  zt::testing::WriteFile(user + "/Dinosaur.zwl", "the user's own");
  EXPECT_EQ(FactoryInit(registry, frame, common, user, 0), 2);
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Homophone II.zwl 14 y");
  EXPECT_EQ(store.values["VocabularyList2"], user + "/Confusable II.zwl 14 g");
  EXPECT_EQ(store.values["VocabularyListCount"], "2");
  for (const char* f : {"Homophone I.zwl", "Homophone III.zwl", "Confusable I.zwl", "Confusable III.zwl"}) {
    EXPECT_TRUE(Exists(user + "/" + f)) << f;
  }
  EXPECT_EQ(zt::testing::ReadFile(user + "/Dinosaur.zwl"), "the user's own");
  EXPECT_TRUE(frame.errors.empty());
}

// One of the seven files exists, so six copies fail and each logs an error. The failed "Homophone
// II" takes no number, and "Confusable II" becomes record 1 instead of 2.
TEST_F(FactoryTest, MissingFactoryFileLeavesNoGap) {
  Factory("ConfusableEnglishII.zwl");
  EXPECT_EQ(FactoryInit(registry, frame, common, user, 0), 1);
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Confusable II.zwl 14 g");
  EXPECT_FALSE(store.Has("VocabularyList2"));
  EXPECT_EQ(frame.errors.size(), 6u);
  EXPECT_EQ(frame.errors[1], "copyVocabFile: copyVocabFile Homophone II.zwl <- HomophoneEnglishII.zwl");
}

// Family 2 picks the French file and 1 the Dutch one. The Dutch file isn't written here, so
// nothing is registered, yet a count of "0" is stored.
TEST_F(FactoryTest, DutchAndFrenchGetOneHomophoneList) {
  Factory("HomophoneFrench.zwl");
  EXPECT_EQ(FactoryInit(registry, frame, common, user, 2), 1);
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Homophone.zwl 14 y");
  MemoryRegistry other;
  ListRegistry dutch(other);
  EXPECT_EQ(FactoryInit(dutch, frame, common, zt::testing::MakeTempDir("nl"), 1), 0);
  EXPECT_EQ(other.values["VocabularyListCount"], "0");
}

// A name is taken if either a file in the folder or a list in the engine has it. The file takes
// the plain name and the engine list takes (2), so (3) is next.
TEST_F(FactoryTest, NextFreeNameSkipsOpenListsAndFiles) {
  FORESELLibCtl::Predictor engine;
  EXPECT_EQ(NextFreeListName(engine, user), "New Vocabulary List");
  zt::testing::WriteFile(user + "/New Vocabulary List.zwl", "x");
  engine.CreateList("New Vocabulary List(2)");
  EXPECT_EQ(NextFreeListName(engine, user), "New Vocabulary List(3)");
  // With the numbers up to 22 taken the search gives up and returns an empty name, which callers
  // must be ready for.
  for (int n = 3; n <= 22; ++n) engine.CreateList("New Vocabulary List(" + std::to_string(n) + ")");
  EXPECT_EQ(NextFreeListName(engine, user), "");
}

}  // namespace
}  // namespace Vocabulary

namespace Vocabulary {
namespace {

// Runs over the real data files rather than written ones. A new engine for each file lets them
// share the list name "l" and keeps one failure from affecting the next.
TEST(VocabularyRegistryTest, ShippedFactoryListsAreReadable) {
  for (const char* file : {"HomophoneEnglishI.zwl", "HomophoneEnglishII.zwl", "HomophoneEnglishIII.zwl",
                           "ConfusableEnglishI.zwl", "ConfusableEnglishII.zwl", "ConfusableEnglishIII.zwl",
                           "dinosaur.zwl", "HomophoneDutch.zwl", "HomophoneFrench.zwl"}) {
    SCOPED_TRACE(file);
    FORESELLibCtl::Predictor engine;
    ASSERT_NE(engine.LoadList("l", zt::testing::SourcePath("data/Common Files") + "/" + file, 0), 0) << engine.LastProblem();
    EXPECT_FALSE(engine.FirstListWord("l").empty());
  }
}

}  // namespace
}  // namespace Vocabulary
