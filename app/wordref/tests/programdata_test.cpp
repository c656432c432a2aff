// Zandrel Tessaly - GPL-3.0-or-later
// The program's word data as it runs: the installed dictionaries with
// espeak-ng's own phonemes.
#include <gtest/gtest.h>

#include "app/wordref/lexicaldata.h"
#include "app/wordref/tests/wordreffakes.h"
#include "outside/lexical/phonetics.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace wordreftest {
namespace {

bool HaveEspeak() { return zt::files::IsRegularFile("/usr/lib/x86_64-linux-gnu/espeak-ng-data/phontab") ||
                           zt::files::IsRegularFile("/usr/share/espeak-ng-data/phontab"); }

// Pronunciations present, with syllables and stress, for a word list.
TEST(ProgramData, SyllablesAndPronunciationsOfAWordList) {
  if (!HaveWordData() || !HaveEspeak()) GTEST_SKIP() << "the word data or espeak-ng-data is not installed";
  LexicalModule::LexicalData data(zt::testing::TestRootDir() + "/shared");
  struct Case {
    const char* word;
    const char* syllabified;
    const char* ipa;  // the pronunciation back in standard IPA
  };
  const Case cases[] = {
      {"experiment", "ex·per“i·ment", "ɛkˈspɛɹɪmənt"},
      {"picture", "pic“ture", "ˈpɪktʃɚ"},
      {"elephant", "el“e·phant", "ˈɛlɪfənt"},
      {"syllable", "syl“la·ble", "ˈsɪləbəl"},
      {"banana", "ba·na“na", "bɐˈnænə"},
      {"computer", "com·put“er", "kəmˈpjuːɾɚ"},
      {"running", "run“ning", "ˈɹʌnɪŋ"},
      {"cat", "cat", "kæt"},
  };
  auto* dictionary = data.dictionary.Dictionary(1);
  for (const Case& c : cases) {
    std::string syllabified;
    std::vector<std::string> list;
    int32_t status = 99;
    std::string error;
    dictionary->Pronunciations(c.word, syllabified, list, status, error);
    ASSERT_EQ(status, GLOSSANELib::kFound) << c.word << ": " << error;
    EXPECT_EQ(syllabified, c.syllabified) << c.word;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(zt::lexical::NotationToIpa(list[0]), c.ipa) << c.word << " " << list[0];
  }
}

}  // namespace
}  // namespace wordreftest
