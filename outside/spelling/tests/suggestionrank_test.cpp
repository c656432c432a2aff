// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/suggestionrank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "outside/spelling/iprcontrol.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace IPRLib {
namespace {

TEST(SuggestionRank, SoundAlikeSpellingsShareTheirKey) {
  const char* const same[][2] = {
      {"adress", "address"},   {"acuracy", "accuracy"}, {"fone", "phone"}, {"nite", "night"},
      {"nolege", "knowledge"}, {"sed", "said"},         {"wuz", "was"},    {"skool", "school"},
      {"shud", "should"},      {"cud", "could"},        {"kwik", "quick"},
  };
  for (const auto& pair : same) EXPECT_EQ(SoundKey(pair[0]), SoundKey(pair[1])) << pair[0];
  // "gh" says "f" in "enough" but nothing in "though": both are found.
  SoundAlikes words;
  for (const char* w : {"enough", "though", "ennui"}) words.Add(w);
  EXPECT_EQ(words.Find("enuf", 5), std::vector<std::string>{"enough"});
  EXPECT_EQ(words.Find("tho", 5), std::vector<std::string>{"though"});
  EXPECT_NE(SoundKey("adress"), SoundKey("dress"));
  EXPECT_EQ(SoundKey("Über"), SoundKey("über"));  // other letters stand for themselves
}

TEST(SuggestionRank, TypingSlipsCostLessThanOtherEdits) {
  EXPECT_EQ(TypingDistance("Word", "word"), 0);
  EXPECT_LT(TypingDistance("adress", "address"), TypingDistance("adress", "dress"));      // a double dropped
  EXPECT_LT(TypingDistance("wprd", "word"), TypingDistance("wxrd", "word"));              // a key's neighbour
  EXPECT_LT(TypingDistance("recieve", "receive"), TypingDistance("recieve", "relieve"));  // swapped
  EXPECT_LT(TypingDistance("seperate", "separate"), TypingDistance("seperate", "sewerate"));  // vowels
  EXPECT_LT(TypingDistance("wich", "which"), TypingDistance("wich", "wish"));  // a silent "h"
  EXPECT_LT(TypingDistance("peple", "people"), TypingDistance("peple", "pimple"));  // a vowel of a pair
}

TEST(SuggestionRank, OfSoundAlikesTheCommonWordIsFoundFirst) {
  SoundAlikes words;
  words.Add("sod", 1500);  // nearer to the letters typed
  words.Add("said", 6262);
  EXPECT_EQ(words.Find("sed", 1), std::vector<std::string>{"said"});
  EXPECT_GT(FrequencyLevel(6262), FrequencyLevel(5999));
  EXPECT_GT(FrequencyLevel(1001), FrequencyLevel(999));
  EXPECT_EQ(FrequencyLevel(0), 0);
}

TEST(SuggestionRank, ASplitGoesBehindTheSingleWordsItIsNoLikelierThan) {
  // hunspell's own order put the split first.
  const std::vector<Candidate> candidates = {
      {"a dress", 0, -1, 100}, {"dress", 1, 3, 2000}, {"address", 2, 0, 2000}};
  EXPECT_EQ(RankSuggestions("adress", candidates, true),
            (std::vector<std::string>{"address", "dress", "a dress"}));
}

TEST(SuggestionRank, EachWordOnceEvenFromBothSources) {
  const std::vector<Candidate> candidates = {{"the", 0, -1, 0}, {"the", -1, 0, 0}, {"", -1, 1, 0}};
  EXPECT_EQ(RankSuggestions("teh", candidates, true), std::vector<std::string>{"the"});
}

TEST(SuggestionRank, TheEngineWeighsItsSuggestionsByTheFrequencyList) {
  const std::string dir = zt::testing::MakeTempDir("lex");
  zt::testing::WriteFile(dir + "/xx_XX.aff", "SET UTF-8\nTRY abiotu\n");
  zt::testing::WriteFile(dir + "/xx_XX.dic", "3\nbat\nbit\nbut\n");
  zt::testing::WriteFile(dir + "/bit.zwp",
                         "Zandrel Tessaly word prediction database\nw\t6000\tbit\nw\t10\tbut\n");
  zt::testing::WriteFile(dir + "/but.zwp", "w\t6000\tbut\nw\tdamaged\tbit\nw\t10\tbit\n");
  IPRControl engine;
  engine.OpenLexicon(1033, dir + "/xx_XX.dic");
  auto first = [&] {
    engine.CheckWord("bxt");
    const std::vector<std::string> s = engine.Suggestions();
    return s.empty() ? std::string() : s.front();
  };
  ASSERT_TRUE(engine.OpenWordFrequencies(dir + "/bit.zwp"));
  EXPECT_EQ(first(), "bit");
  ASSERT_TRUE(engine.OpenWordFrequencies(dir + "/but.zwp"));
  EXPECT_EQ(first(), "but");
  // A list that cannot be read leaves the order unweighed, the engine working.
  EXPECT_FALSE(engine.OpenWordFrequencies(dir + "/missing.zwp"));
  EXPECT_EQ(engine.Suggestions().size(), 3u);
}

// A word's suggestions are the same before a full stop, and in its
// capitals when it has them.
TEST(SuggestionRank, AWordsSuggestionsStandWhereverItStandsAndInItsCapitals) {
  const std::string dic = "/usr/share/hunspell/en_US.dic";
  if (!zt::files::IsRegularFile(dic)) GTEST_SKIP() << "hunspell-en-us is not installed";
  IPRControl engine;
  engine.OpenLexicon(1033, dic);
  ASSERT_TRUE(engine.OpenWordFrequencies(zt::testing::SourcePath("data/Common Files/PredictionEnglishLarge.zwp")));
  auto suggest = [&](const std::string& w) {
    engine.CheckWord(w);
    EXPECT_EQ(engine.CheckResult(), kMisspelled) << w;
    return engine.Suggestions();
  };
  for (const char* w : {"bisunes", "brocolee", "abizmal", "thay"}) {
    const std::string word(w), first = zt::text::UCase(word.substr(0, 1)) + word.substr(1);
    const std::vector<std::string> own = suggest(word);
    ASSERT_FALSE(own.empty()) << w;
    EXPECT_EQ(suggest(word + "."), own) << w;
    const std::vector<std::string> capital = suggest(first), capitals = suggest(zt::text::UCase(word));
    ASSERT_FALSE(capital.empty() || capitals.empty()) << w;
    EXPECT_EQ(capital.front(), zt::text::UCase(own.front().substr(0, 1)) + own.front().substr(1)) << w;
    EXPECT_EQ(capitals.front(), zt::text::UCase(own.front())) << w;
    for (const std::string& s : capital) EXPECT_EQ(s.substr(0, 1), zt::text::UCase(s.substr(0, 1))) << s;
    for (const std::string& s : capitals) EXPECT_EQ(s, zt::text::UCase(s)) << s;
  }
}

// The engine on Debian's en_US dictionary: the first suggestion for
// misspellings whose first suggestion was a shorter real word, or another
// word than a writer who spells by ear meant.
TEST(SuggestionRank, TheEngineOffersTheWordMeantFirst) {
  const std::string dic = "/usr/share/hunspell/en_US.dic";
  if (!zt::files::IsRegularFile(dic)) GTEST_SKIP() << "hunspell-en-us is not installed";
  IPRControl engine;
  engine.OpenLexicon(1033, dic);
  ASSERT_TRUE(engine.OpenWordFrequencies(zt::testing::SourcePath("data/Common Files/PredictionEnglishLarge.zwp")));
  const char* const cases[][2] = {
      {"adress", "address"},  {"acording", "according"}, {"aparent", "apparent"}, {"acuracy", "accuracy"},
      {"walkd", "walked"},    {"becaus", "because"},     {"recieve", "receive"},  {"freind", "friend"},
      {"porshon", "portion"}, {"rythem", "rhythm"},  // sound-alikes hunspell lacks
      {"ofthe", "of the"},                           // a split far likelier than any single word
      // spelt by ear
      {"libary", "library"},  {"thay", "they"},   {"peple", "people"}, {"diffrent", "different"},
      {"wich", "which"},      {"enuf", "enough"}, {"shuld", "should"}, {"wud", "would"},
      {"coud", "could"},      {"wuz", "was"},     {"skool", "school"}, {"kwik", "quick"},
      {"nuthing", "nothing"}, {"whent", "went"},  {"butiful", "beautiful"},
      // the word that keeps the typed letters' first and order, not a commoner one
      {"atatches", "attaches"}, {"asymetric", "asymmetric"}, {"ajust", "adjust"}, {"acent", "accent"},
      // two edits away, found among the word list's near words
      {"suprize", "surprise"}, {"notications", "notifications"},
  };
  for (const auto& c : cases) {
    engine.CheckWord(c[0]);
    const std::vector<std::string> s = engine.Suggestions();
    ASSERT_FALSE(s.empty()) << c[0];
    EXPECT_EQ(s.front(), c[1]) << c[0];
    EXPECT_LE(s.size(), 15u);
  }
  // Where a nearer real word comes first, the word meant is still among the first five.
  for (const auto& c : {std::pair{"shud", "should"}, std::pair{"berd", "bird"}, std::pair{"builing", "building"},
                        std::pair{"containg", "containing"}}) {
    engine.CheckWord(c.first);
    const std::vector<std::string> s = engine.Suggestions();
    const auto five = s.begin() + std::min<std::ptrdiff_t>(5, static_cast<std::ptrdiff_t>(s.size()));
    EXPECT_NE(std::find(s.begin(), five, c.second), five) << c.first << ": " << ::testing::PrintToString(s);
  }
}

}  // namespace
}  // namespace IPRLib
