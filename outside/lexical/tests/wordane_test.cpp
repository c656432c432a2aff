// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wordane.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "outside/lexical/lexicon.h"
#include "outside/lexical/tests/lexicaltestdata.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace zt::lexical {
namespace {

using WORDANELib::LexEntry;

// The entry's tokens as "style:text" (pronunciations with their flag).
std::vector<std::string> Shape(const LexEntry& e, std::size_t count) {
  std::vector<std::string> out;
  // Stops after count tokens, so that a test can compare the start of an entry without listing the
  // rest.
  for (std::size_t i = 0; i < e.Tokens.size() && out.size() < count; ++i) {
    const auto& t = e.Tokens[i];
    // Bit 64 of BreakFlags marks a pronunciation and shows as p, as in "2p:(poʊ“ni)".
    out.push_back(std::to_string(t.style) + ((t.BreakFlags & 64) ? "p" : "") + ":" + t.text);
  }
  return out;
}

class InstalledWordane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveWordNet() || !testing::HaveGcide())
      GTEST_SKIP() << "wordnet-base or dict-gcide is not installed";
  }
  // The order matters: members are built from first to last, and lexicon_ takes the address of
  // phonemes_, as wordane_ takes lexicon_.
  testing::TablePhonemes phonemes_;
  Lexicon lexicon_{LexiconPaths{}, &phonemes_};
  WORDANELib::Wordane wordane_{lexicon_};
};

TEST_F(InstalledWordane, EntriesAreTokensOfHeadPronunciationFormsAndSenses) {
  const auto entries = wordane_.LookUp("ponies");
  ASSERT_FALSE(entries.empty());
  // The pony's own entry comes first, before entries that only mention it.
  EXPECT_EQ(Shape(entries[0], 6),
            (std::vector<std::string>{"0:Po“ny", "2p:(poʊ“ni)", "1:n.", "4:pl.", "3:Ponies",
                                      "2p:(poʊ“niz)"}));
  // Sense texts have style 33. All tokens are searched, as the place of the sense in the entry is
  // not fixed here.
  bool sense = false;
  for (const auto& t : entries[0].Tokens)
    if (t.style == 33 && t.text.find("small horse") != std::string::npos) sense = true;
  EXPECT_TRUE(sense);
  // An inflected form finds its base entry first.
  const auto ran = wordane_.LookUp("ran");
  ASSERT_FALSE(ran.empty());
  EXPECT_EQ(ran[0].Tokens[0].text, "Run");
  EXPECT_TRUE(wordane_.LookUp("xqzt").empty());
  EXPECT_TRUE(wordane_.LookUp(std::string(10000, 'x')).empty());
}

TEST_F(InstalledWordane, OtherLanguagesGetNoEnglishPronunciations) {
  wordane_.SetLexicalDataFile("/data/lexical-fr");
  // The language is taken from the end of the path: lexical-fr gives fr.
  EXPECT_EQ(wordane_.EntryLanguage(), "fr");
  const auto entries = wordane_.LookUp("pony");
  ASSERT_FALSE(entries.empty());
  // Style 2 is the pronunciation; the entry itself is still found.
  for (const auto& t : entries[0].Tokens) EXPECT_NE(t.style, 2);
}

TEST_F(InstalledWordane, AnAddOnDictionaryAtThePathServesTheEntries) {
  const std::string dir = zt::testing::TestRootDir() + "/addon";
  std::filesystem::create_directories(dir);
  const std::string text = "chat\n   cat\n";
  // An index line is headword, offset and length. The text starts at 0, written A, and its 12
  // bytes are written M.
  zt::files::ReplaceFile(dir + "/fra-eng.index", "chat\tA\t" + testing::DictdNumber(text.size()) + "\n");
  // The 12 bytes fit into one chunk of 64. Index and text share the base name fra-eng.
  zt::files::ReplaceFile(dir + "/fra-eng.dict.dz", testing::MakeDictzip(text, 64));
  wordane_.SetDictionaryPath(dir);
  ASSERT_EQ(wordane_.LookUp("chat").size(), 1u);
  EXPECT_EQ(Shape(wordane_.LookUp("chat")[0], 2), (std::vector<std::string>{"0:chat", "33:cat"}));
  // The add-on takes the place of the installed dictionaries and does not add to them.
  EXPECT_TRUE(wordane_.LookUp("pony").empty());
  wordane_.SetDictionaryPath("/nonexistent");
  // A path without a dictionary brings the installed ones back.
  EXPECT_FALSE(wordane_.LookUp("pony").empty());
}

TEST_F(InstalledWordane, ThesaurusMeaningsWithSynonyms) {
  const auto meanings = wordane_.Thesaurus("fast");
  ASSERT_FALSE(meanings.empty());
  bool quick = false;
  for (const auto& m : meanings)
    for (const auto& s : m.Synonyms)
      if (s.PrimaryText == "quick") quick = true;
  EXPECT_TRUE(quick);
  // rfind from position 0 can match only at the start, so this checks that the meaning begins with
  // a bracket.
  EXPECT_EQ(meanings[0].PrimaryText.rfind("(", 0), 0u);
  EXPECT_TRUE(wordane_.Thesaurus("xqzt").empty());
  EXPECT_FALSE(wordane_.Thesaurus("fast food").empty());
}

}  // namespace
}  // namespace zt::lexical
