// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/glossane.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "outside/lexical/lexicon.h"
#include "outside/lexical/tests/lexicaltestdata.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace zt::lexical {
namespace {

using GLOSSANELib::kFailed;
using GLOSSANELib::kFound;
using GLOSSANELib::kNoEntry;
using GLOSSANELib::kTooManyMatches;

// Runs look-ups, match lists and pronunciations through GlossaneCtrl over the installed WordNet
// and GCIDE data, with phonemes from a fixed table. A look-up leaves its result as result.htm in
// the folder given to the control, and Page reads that file back so that the tests can search its
// HTML. The tests that use this fixture are skipped if either dictionary is absent, while the
// missing-data test builds its own control on paths that do not exist.
class Glossane : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test meets the null lexicon_ and
    // control_ left by the early return.
    if (!testing::HaveWordNet() || !testing::HaveGcide())
      GTEST_SKIP() << "wordnet-base or dict-gcide is not installed";
    folder_ = zt::testing::TestRootDir() + "/pages";
    std::filesystem::create_directories(folder_);
    lexicon_ = std::make_unique<Lexicon>(LexiconPaths{}, &phonemes_);
    control_ = std::make_unique<GLOSSANELib::GlossaneCtrl>(*lexicon_, folder_);
  }

  // The page of a look-up, or "" with the status.
  std::string Page(const char* key, const std::string& word, int32_t& status) {
    // A page left by an earlier look-up would otherwise be read as the result of this one.
    std::filesystem::remove(folder_ + "/result.htm");
    std::string error;
    control_->DictionaryByKey(key)->LookUp(word, "<font face = \"Arial\" size=5>", status, error);
    if (status != kFound) return {};
    // A look-up that reports kFound but writes no file gives "", and the searches of the caller
    // then fail.
    return zt::files::ReadFile(folder_ + "/result.htm").value_or("");
  }

  // The order matters: members are destroyed from last to first, so control_ goes before the
  // lexicon it was made from, and phonemes_, whose address the lexicon was given, outlives both.
  testing::TablePhonemes phonemes_;
  std::string folder_;
  std::unique_ptr<Lexicon> lexicon_;
  std::unique_ptr<GLOSSANELib::GlossaneCtrl> control_;
};

TEST_F(Glossane, ObjectsArePickedByKeyOrMember) {
  // Keys are matched without regard to case, and Key() gives the dictionary's own spelling.
  EXPECT_EQ(control_->DictionaryByKey("wordnet")->Key(), "WordNet");
  EXPECT_EQ(control_->Dictionary(2)->Key(), "Thesaurus");
  EXPECT_EQ(control_->Dictionary(3)->Key(), "GCIDE");
  // Members count from 1, so 0 is as much outside the range as 4; both give null, as an unknown
  // key does.
  EXPECT_EQ(control_->Dictionary(4), nullptr);
  EXPECT_EQ(control_->Dictionary(0), nullptr);
  EXPECT_EQ(control_->DictionaryByKey("Unknown"), nullptr);
}

// Look-ups with inflected forms, phrases and no entry, in each dictionary.
TEST_F(Glossane, LookUps) {
  struct Case {
    const char* key;
    std::string word;
    int32_t status;
    std::vector<std::string> onPage;  // in this order
  };
  // An inflected form stands in bold above its base entry: ran gives <b>ran</b>, then run in size
  // 6. Pages show stress as ′ and ″, not as the “ and ” of the notation. An empty or a
  // 10000-letter word is kNoEntry, not a failure. The rows that start with <body> and the font tag
  // from Page can match only the first entry on the page, which is how they prove the order of the
  // accented headwords.
  const Case cases[] = {
      {"WordNet", "pony", kFound, {"<font size=6>po′ny", "/ˈpoʊni/", "noun", "horse"}},
      {"WordNet", "ran", kFound, {"<b>ran</b>", "<font size=6>run", "verb"}},
      {"WordNet", "ponies", kFound, {"<b>ponies</b>", "<font size=6>po′ny"}},
      {"WordNet", "fast food", kFound, {"fast food", "noun"}},
      {"WordNet", "Experiment", kFound, {"<font size=6>ex·per′i·ment", "/ɛkˈspɛɹɪmənt/"}},
      {"WordNet", "xqzt", kNoEntry, {}},
      {"WordNet", std::string(10000, 'a'), kNoEntry, {}},
      {"WordNet", "", kNoEntry, {}},
      {"GCIDE", "pony", kFound, {"Po′ny", "A small horse"}},
      {"GCIDE", "ran", kFound, {"Run", "Ran"}},
      {"GCIDE", "experiment", kFound, {"Ex·per′i·ment", "A trial"}},
      {"GCIDE", "xqzt", kNoEntry, {}},
      // Headwords written with a hyphen or an accent mark.
      {"GCIDE", "worldwide", kFound, {"<b>worldwide</b>", "World′-wide″", "Extended throughout"}},
      {"GCIDE", "fiche", kFound, {"<b>fiche</b>", "Fi·ché"}},
      // The headword with exactly the accents typed first.
      {"GCIDE", "abbé", kFound, {"<body><font face = \"Arial\" size=5><p><b><font size=6>Ab′bé″"}},
      {"GCIDE", "résumé", kFound, {"<body><font face = \"Arial\" size=5><p><b><font size=6>Ré″su′mé′", "Re·sume′"}},
      {"GCIDE", "resume", kFound, {"<body><font face = \"Arial\" size=5><p><b><font size=6>Re·sume′", "Ré″su′mé′"}},
      {"WordNet", "oclock", kFound, {"<b>oclock</b>", "o&#39;clock", "adverb"}},
      {"Thesaurus", "fast", kFound, {"<font size=6>fast", "Synonyms:", "quick"}},
      {"Thesaurus", "running", kFound, {"<font size=6>running", "<font size=6>run"}},
      {"Thesaurus", "xqzt", kNoEntry, {}},
  };
  for (const Case& c : cases) {
    int32_t status = 99;
    const std::string page = Page(c.key, c.word, status);
    // The label is cut to 20 bytes to keep the 10000-letter word out of the message.
    EXPECT_EQ(status, c.status) << c.key << " " << c.word.substr(0, 20);
    // Each search starts where the text before it was found, so a text that stands only earlier on
    // the page counts as missing. After a miss the position stays, and the remaining texts are
    // still checked.
    std::size_t at = 0;
    for (const std::string& text : c.onPage) {
      const std::size_t found = page.find(text, at);
      EXPECT_NE(found, std::string::npos) << c.key << " " << c.word << ": " << text;
      if (found != std::string::npos) at = found;
    }
  }
}

TEST_F(Glossane, EntryTextIsEscapedOnThePage) {
  int32_t status = 0;
  // WordNet's glosses hold quotes and apostrophes; none may stand raw in the page.
  const std::string page = Page("WordNet", "able", status);
  ASSERT_EQ(status, kFound);
  // The assertion above has to come first: on an empty page find gives npos, and substr(npos)
  // throws.
  const std::size_t body = page.find("<body>");
  const std::string text = page.substr(body);
  EXPECT_NE(text.find("&quot;able to swim&quot;"), std::string::npos);
  // Looks for a quote right before able, not for just any quote, because the font tag that Page
  // passes puts raw quotes into the body too.
  EXPECT_EQ(text.find("\"able"), std::string::npos);
}

TEST_F(Glossane, MatchLists) {
  struct Case {
    const char* key;
    const char* pattern;
    int32_t status;
    const char* first;
  };
  // A null first word means that only the status and the emptiness of the list are checked.
  const Case cases[] = {
      {"WordNet", "ca?", kFound, "cab"},
      {"WordNet", "fr?g*", kFound, nullptr},
      {"WordNet", "*", kTooManyMatches, nullptr},
      {"WordNet", "c*", kTooManyMatches, nullptr},
      {"WordNet", "qqq*zz", kNoEntry, nullptr},
      {"GCIDE", "ca?", kFound, nullptr},
      {"Thesaurus", "ca?", kFound, "cab"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> matches;
    int32_t status = 99;
    std::string error;
    control_->DictionaryByKey(c.key)->MatchList(c.pattern, matches, status, error);
    EXPECT_EQ(status, c.status) << c.key << " " << c.pattern;
    // Too many matches give an empty list, not a shortened one.
    EXPECT_EQ(matches.empty(), c.status != kFound) << c.pattern;
    // EXPECT does not end the test, so the list may be empty here even where a first word is
    // expected.
    if (c.first && !matches.empty()) {
      EXPECT_EQ(matches[0], c.first) << c.pattern;
    }
  }
}

// Syllables and stress marks of a word list, with their pronunciations.
TEST_F(Glossane, SyllablesAndPronunciations) {
  struct Case {
    const char* word;
    const char* syllabified;
    const char* pronunciation;
  };
  // Written syllables are parted by · and spoken ones by -. A stress mark follows its syllable and
  // takes the place of the separator, as in po“ny, and a word of one syllable has none.
  const Case cases[] = {
      {"experiment", "ex·per“i·ment", "ɛk-spɛ“ɹɪ-mənt"},
      {"about", "a·bout“", "ɐ-baʊt“"},
      {"pony", "po“ny", "poʊ“ni"},
      {"ponies", "po“nies", "poʊ“niz"},  // the patterns leave it whole: cut by its sound
      {"running", "run“ning", "ɹʌ“nɪŋ"},
      {"banana", "ba·na“na", "bɐ-næ“nə"},
      {"cat", "cat", "kæt"},
      {"dictionary", "dic“tion·a·ry", "dɪk“ʃə-nɛ”ɹi"},
  };
  auto* dictionary = control_->Dictionary(1);
  for (const Case& c : cases) {
    // Filled with spaces beforehand to show that the call replaces the whole string and leaves
    // none of the old text behind.
    std::string syllabified(30, ' ');
    std::vector<std::string> list;
    int32_t status = 99;
    std::string error;
    dictionary->Pronunciations(c.word, syllabified, list, status, error);
    EXPECT_EQ(status, kFound) << c.word << ": " << error;
    EXPECT_EQ(syllabified, c.syllabified) << c.word;
    // Has to stop the test if it fails, as list[0] is read next.
    ASSERT_EQ(list.size(), 1u) << c.word;
    EXPECT_EQ(list[0], c.pronunciation) << c.word;
  }
  std::string syllabified;
  std::vector<std::string> list;
  int32_t status = 0;
  std::string error;
  dictionary->Pronunciations("xqzt", syllabified, list, status, error);
  // A word that the dictionary lacks is kNoEntry, which sets it apart from the failure below.
  EXPECT_EQ(status, kNoEntry);
  EXPECT_TRUE(list.empty());
  // A known word the phoneme source cannot say is a failure with a reason.
  dictionary->Pronunciations("zebra", syllabified, list, status, error);
  // TablePhonemes has no zebra and returns "" for it, so the word is found but cannot be spoken.
  EXPECT_EQ(status, kFailed);
  EXPECT_NE(error.find("espeak-ng"), std::string::npos);
}

TEST(GlossaneMissingData, SaysWhatIsMissing) {
  // Needs no fixture, since nothing has to be installed: building the lexicon on absent paths
  // succeeds, and the failure shows only when a dictionary is used.
  Lexicon lexicon(LexiconPaths{"/nonexistent/wordnet", "/nonexistent/gcide", "/nonexistent/hyph"});
  GLOSSANELib::GlossaneCtrl control(lexicon, zt::testing::TestRootDir());
  struct Case {
    const char* key;
    const char* package;
  };
  // WordNet and Thesaurus read the same data, so both name the same package.
  for (Case c : {Case{"WordNet", "wordnet-base"}, Case{"Thesaurus", "wordnet-base"},
                 Case{"GCIDE", "dict-gcide"}}) {
    int32_t status = 0;
    std::string error;
    control.DictionaryByKey(c.key)->LookUp("cat", "", status, error);
    EXPECT_EQ(status, kFailed) << c.key;
    EXPECT_NE(error.find(c.package), std::string::npos) << error;
    std::vector<std::string> matches;
    control.DictionaryByKey(c.key)->MatchList("ca?", matches, status, error);
    EXPECT_EQ(status, kFailed) << c.key;
  }
}

}  // namespace
}  // namespace zt::lexical
