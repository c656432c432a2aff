// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wordnet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "outside/lexical/tests/lexicaltestdata.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace zt::lexical {
namespace {

class InstalledWordNet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveWordNet()) GTEST_SKIP() << "wordnet-base is not installed";
    ASSERT_TRUE(wn_.Open("/usr/share/wordnet")) << wn_.Problem();
  }
  WordNetDatabase wn_;
};

TEST_F(InstalledWordNet, BaseFormsOfInflectedWords) {
  using P = PartOfSpeech;
  struct Case {
    const char* word;
    P pos;
    std::vector<std::string> forms;
  };
  const Case cases[] = {
      {"ran", P::kVerb, {"run"}},             // exception list
      {"ponies", P::kNoun, {"pony"}},         // -ies -> -y
      {"geese", P::kNoun, {"goose"}},         // exception list
      {"running", P::kVerb, {"run"}},         // exception list
      {"running", P::kNoun, {"running"}},     // a lemma itself
      {"boxes", P::kNoun, {"box"}},           // -xes -> -x
      {"happier", P::kAdjective, {"happy"}},  // exception list
      {"Cats", P::kNoun, {"cat"}},            // any case
      {"glass", P::kNoun, {"glass"}},         // -ss keeps its s
      {"fast food", P::kNoun, {"fast food"}}, // a phrase
      {"xqzt", P::kNoun, {}},
      {"", P::kNoun, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wn_.BaseForms(c.word, c.pos), c.forms) << c.word;
}

TEST_F(InstalledWordNet, SensesCarryDefinitionsExamplesAndWords) {
  const auto senses = wn_.Senses("pony", PartOfSpeech::kNoun);
  ASSERT_FALSE(senses.empty());
  EXPECT_NE(senses[0].definition.find("horse"), std::string::npos);
  const auto able = wn_.Senses("able", PartOfSpeech::kAdjective);
  ASSERT_FALSE(able.empty());
  EXPECT_FALSE(able[0].examples.empty());
  EXPECT_EQ(able[0].definition.find('"'), std::string::npos);
  // Satellite adjectives point at their head's similar senses.
  const auto fast = wn_.Senses("fast", PartOfSpeech::kAdjective);
  ASSERT_FALSE(fast.empty());
  EXPECT_FALSE(fast[0].similar.empty());
  EXPECT_TRUE(wn_.Senses("fast food", PartOfSpeech::kNoun)[0].words[0] == "fast food");
}

TEST_F(InstalledWordNet, LemmasAreListedOnceWithBlanks) {
  const auto& lemmas = wn_.Lemmas();
  EXPECT_GT(lemmas.size(), 140000u);
  EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), "fast food"), lemmas.end());
  EXPECT_EQ(std::count(lemmas.begin(), lemmas.end(), "run"), 1);
}

// A word finds the lemmas spelled with a hyphen or an apostrophe, and
// an accented word its plain lemma, after its own lemma and base forms; a
// spelling whose senses are all among those already found adds nothing.
TEST(WordNetDatabase, LemmasMatchWithoutHyphensApostrophesAndAccents) {
  const std::string dir = zt::testing::TestRootDir() + "/loosewordnet";
  std::filesystem::create_directories(dir);
  // Each record padded to 100 bytes, so that its offset is 100 times its number.
  auto records = [](std::initializer_list<std::string> lines) {
    std::string data;
    for (const std::string& line : lines) data += line + std::string(99 - line.size(), ' ') + "\n";
    return data;
  };
  zt::files::ReplaceFile(dir + "/index.adj",
                         "  licence line\n"
                         "all-round a 1 0 1 0 00000100\n"
                         "world-wide a 1 0 1 0 00000000\n"
                         "worldwide a 1 0 1 0 00000000\n");
  zt::files::ReplaceFile(dir + "/data.adj",
                         records({"00000000 00 a 01 worldwide 0 000 | everywhere",
                                  "00000100 00 a 01 all-round 0 000 | many-sided"}));
  zt::files::ReplaceFile(dir + "/index.noun",
                         "cafe n 1 0 1 0 00000300\n"
                         "co-op n 1 0 1 0 00000000\n"
                         "coop n 1 0 1 0 00000100\n"
                         "o'clock n 1 0 1 0 00000200\n");
  zt::files::ReplaceFile(
      dir + "/data.noun",
      records({"00000000 00 n 01 co-op 0 000 | a shop", "00000100 00 n 01 coop 0 000 | a pen",
               "00000200 00 n 01 o'clock 0 000 | of the clock",
               "00000300 00 n 01 cafe 0 000 | a small restaurant"}));
  WordNetDatabase wn;
  ASSERT_TRUE(wn.Open(dir));
  struct Case {
    const char* word;
    PartOfSpeech pos;
    std::vector<std::string> lemmas;
  };
  const Case cases[] = {
      {"worldwide", PartOfSpeech::kAdjective, {"worldwide"}},  // world-wide: the same sense
      {"World-Wide", PartOfSpeech::kAdjective, {"world-wide"}},
      {"allround", PartOfSpeech::kAdjective, {"all-round"}},
      {"coop", PartOfSpeech::kNoun, {"coop", "co-op"}},
      {"co-op", PartOfSpeech::kNoun, {"co-op", "coop"}},
      {"co-ops", PartOfSpeech::kNoun, {"co-op", "coop"}},
      {"oclock", PartOfSpeech::kNoun, {"o'clock"}},
      {"o’clock", PartOfSpeech::kNoun, {"o'clock"}},
      {"café", PartOfSpeech::kNoun, {"cafe"}},
      {"cafés", PartOfSpeech::kNoun, {"cafe"}},
      {"coo", PartOfSpeech::kNoun, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wn.BaseForms(c.word, c.pos), c.lemmas) << c.word;
  EXPECT_EQ(wn.Senses("oclock", PartOfSpeech::kNoun).size(), 0u);  // senses are asked by lemma
  EXPECT_EQ(wn.Senses("o'clock", PartOfSpeech::kNoun).size(), 1u);
}

TEST(WordNetDatabase, AMissingOrDamagedDatabaseGivesNoSensesAndNoCrash) {
  WordNetDatabase none;
  EXPECT_FALSE(none.Open("/nonexistent"));
  EXPECT_FALSE(none.Problem().empty());

  const std::string dir = zt::testing::TestRootDir() + "/damagedwordnet";
  std::filesystem::create_directories(dir);
  // Index lines whose counts run past their ends, offsets that point into
  // the middle of records or beyond the file, a record with a word count
  // beyond its line.
  zt::files::ReplaceFile(dir + "/index.noun",
                         "  licence line\n"
                         "cat n 9 1 @ 9 0 00000000 00000052 99999999\n"
                         "dog n 1 99 @ 1 0 00000000\n"
                         "eel n 1 0 1 0 00000100\n");
  zt::files::ReplaceFile(dir + "/data.noun",
                         "00000000 05 n 01 cat 0 000 | a small animal\n"
                         "00000052 05 n ff cat 0 000 | the count runs past the line\n"
                         "00000100 05 n 01 eel 0 999 | pointers beyond the line\n");
  zt::files::ReplaceFile(dir + "/noun.exc", "cats\ncattle cat\n");
  WordNetDatabase wn;
  ASSERT_TRUE(wn.Open(dir));
  const auto cat = wn.Senses("cat", PartOfSpeech::kNoun);
  ASSERT_EQ(cat.size(), 1u);
  EXPECT_EQ(cat[0].definition, "a small animal");
  EXPECT_TRUE(wn.Senses("dog", PartOfSpeech::kNoun).empty());
  EXPECT_TRUE(wn.Senses("eel", PartOfSpeech::kNoun).empty());
  EXPECT_EQ(wn.BaseForms("cattle", PartOfSpeech::kNoun), (std::vector<std::string>{"cat"}));
  EXPECT_TRUE(wn.Senses("cat", PartOfSpeech::kVerb).empty());
}

}  // namespace
}  // namespace zt::lexical
