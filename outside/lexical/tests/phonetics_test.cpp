// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/phonetics.h"

#include <gtest/gtest.h>

#include "outside/lexical/hyphenation.h"
#include "outside/lexical/tests/lexicaltestdata.h"

namespace zt::lexical {
namespace {

// The pronunciations of a word list: espeak-ng's phonemes cut into
// syllables, stress after its syllable, and back to IPA.
TEST(Phonetics, PronunciationsOfAWordList) {
  struct Case {
    const char* word;
    const char* notation;
    const char* ipa;
  };
  const Case cases[] = {
      {"experiment", "ɛk-spɛ“ɹɪ-mənt", "ɛkˈspɛɹɪmənt"},
      {"cat", "kæt", "kæt"},  // one syllable: no stress mark
      {"about", "ɐ-baʊt“", "ɐˈbaʊt"},
      {"pony", "poʊ“ni", "ˈpoʊni"},
      {"picture", "pɪk“tʃɚ", "ˈpɪktʃɚ"},
      {"button", "bʌʔ“n̩", "ˈbʌʔn̩"},  // a syllabic n is a syllable
      {"fast food", "fæst fuːd", "fæst fuːd"},
      {"computer", "kəm-pjuː“ɾɚ", "kəmˈpjuːɾɚ"},
      {"dictionary", "dɪk“ʃə-nɛ”ɹi", "ˈdɪkʃəˌnɛɹi"},
      {"banana", "bɐ-næ“nə", "bɐˈnænə"},
      {"hotel", "hoʊ-tɛl“", "hoʊˈtɛl"},
      {"understand", "ʌn”dɚ-stænd“", "ˌʌndɚˈstænd"},
      {"television", "tɛ“lᵻ-vɪ”ʒən", "ˈtɛlᵻˌvɪʒən"},
  };
  testing::TablePhonemes phonemes;
  for (const Case& c : cases) {
    const std::string notation = PronunciationNotation(SyllabifyIpa(phonemes.SeparatedIpa(c.word)));
    EXPECT_EQ(notation, c.notation) << c.word;
    EXPECT_EQ(NotationToIpa(notation), c.ipa) << c.word;
  }
}

TEST(Phonetics, OddPhonemeTextsStillGiveSyllables) {
  struct Case {
    const char* separated;
    const char* notation;
  };
  for (Case c : {Case{"", ""}, Case{"_", ""}, Case{"s_t", "st"}, Case{"ˈ", ""},
                 Case{"k_ˈæ__ˈæ_t", "kæ“æt“"}, Case{"  k_ˈæ_t  ", "kæt"}}) {
    EXPECT_EQ(PronunciationNotation(SyllabifyIpa(c.separated)), c.notation) << c.separated;
  }
}

TEST(Phonetics, WrittenSyllablesTakeTheSpokenStress) {
  testing::TablePhonemes phonemes;
  struct Case {
    std::vector<std::string> written;
    const char* word;
    const char* marked;
  };
  const Case cases[] = {
      {{"ex", "per", "i", "ment"}, "experiment", "ex·per“i·ment"},
      {{"ho", "tel"}, "hotel", "ho·tel“"},
      {{"cat"}, "cat", "cat"},
      // Fewer written than spoken syllables: stress by position.
      {{"tele", "vi", "sion"}, "television", "tele“vi”sion"},
      {{"fast", " ", "food"}, "fast food", "fast food"},
      {{"pic", "ture"}, "unknown", "pic·ture"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkWrittenSyllables(c.written, SyllabifyIpa(phonemes.SeparatedIpa(c.word))), c.marked)
        << c.word;
  }
}

// A word the patterns cut into other than as many pieces as it is spoken
// with is cut by its sound (espeak-ng's phonemes as it gives them).
TEST(Phonetics, WordsCutOtherwiseThanSpokenAreCutByTheirSound) {
  struct Case {
    std::vector<std::string> written;  // by the patterns
    const char* ipa;
    std::vector<std::string> cut;
  };
  const Case cases[] = {
      {{"pages"}, "p_ˈeɪ_dʒ_ᵻ_z", {"pag", "es"}},
      {{"format"}, "f_ˈɔːɹ_m_æ_t", {"for", "mat"}},
      {{"installing"}, "ɪ_n_s_t_ˈɔː_l_ɪ_ŋ", {"in", "stall", "ing"}},
      {{"eaten"}, "ˈiː_ʔ_n̩", {"ea", "ten"}},
      {{"Larger"}, "l_ˈɑːɹ_dʒ_ɚ", {"Lar", "ger"}},
      {{"statement"}, "s_t_ˈeɪ_t_m_ə_n_t", {"state", "ment"}},  // past the silent e
      {{"needed"}, "n_ˈiː_d_ᵻ_d", {"need", "ed"}},
      {{"passes"}, "p_ˈæ_s_ᵻ_z", {"pass", "es"}},
      {{"stopping"}, "s_t_ˈɑː_p_ɪ_ŋ", {"stop", "ping"}},
      {{"deny", "ing"}, "d_ᵻ_n_ˈaɪ_ɪ_ŋ", {"de", "ny", "ing"}},  // y after a consonant
      {{"earlier"}, "ˈɜː_l_ɪ__ɚ", {"ear", "li", "er"}},
      {{"table"}, "t_ˈeɪ_b_əl", {"ta", "ble"}},
      {{"makes"}, "m_ˈeɪ_k_s", {"makes"}},               // as many already
      {{"run", "ning"}, "ɹ_ˈʌ_n_ɪ_ŋ", {"run", "ning"}},  // the patterns' own
      {{"fast", " ", "food"}, "f_ˈæ_s_t f_ˈuː_d", {"fast", " ", "food"}},
      {{"ii"}, "ɹ_ˌoʊ_m_ə_n_ t_ˈuː", {"ii"}},                    // spoken as other words
      {{"https"}, "ˌeɪ_tʃ_t_ˌiː_t_ˈiː_p_ˌiː__ˈɛ_s", {"https"}},  // no vowel letters to cut at
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitWrittenToSpoken(c.written, SyllabifyIpa(c.ipa)), c.cut) << c.ipa;
  EXPECT_EQ(
      MarkWrittenSyllables(FitWrittenToSpoken({"installing"}, SyllabifyIpa("ɪ_n_s_t_ˈɔː_l_ɪ_ŋ")),
                           SyllabifyIpa("ɪ_n_s_t_ˈɔː_l_ɪ_ŋ")),
      "in·stall“ing");
}

TEST(Hyphenator, SplitsWordsAtThePatternsPlaces) {
  Hyphenator h;
  if (!h.Open(Hyphenator::DefaultPatternFile())) GTEST_SKIP() << "hyphen-en-us is not installed";
  struct Case {
    const char* word;
    std::vector<std::string> syllables;
  };
  const Case cases[] = {
      {"experiment", {"ex", "per", "i", "ment"}},
      {"Picture", {"Pic", "ture"}},  // case kept
      {"reëlection", {"reëlec", "tion"}},  // the marks count characters
      {"cat", {"cat"}},
      {"fast food", {"fast", " ", "food"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(h.Syllables(c.word), c.syllables) << c.word;
  const std::string longWord(5000, 'a');
  EXPECT_EQ(h.Syllables(longWord), std::vector<std::string>{longWord});
  Hyphenator missing;
  EXPECT_FALSE(missing.Open("/nonexistent/hyph.dic"));
  EXPECT_EQ(missing.Syllables("picture"), std::vector<std::string>{"picture"});
}

}  // namespace
}  // namespace zt::lexical
