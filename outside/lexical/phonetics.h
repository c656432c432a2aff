// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_PHONETICS_H
#define OUTSIDE_LEXICAL_PHONETICS_H

// Pronunciations in the dictionary's notation.  The phonemes are the IPA
// of espeak-ng (its phoneme source is a port: the speech engine owns
// espeak-ng's state); this file cuts them into syllables and writes them
// the way the program's pronunciations are written:
//
//   - syllables separated by "-", words by " ";
//   - “ (U+201C) right after the syllable with the main stress and ” (U+201D)
//     after one with a second stress, each taking the place of the "-";
//   - a word of one syllable carries no stress mark.
//
//   "experiment": espeak gives "ɛ_k_s_p_ˈɛ_ɹ_ɪ_m_ə_n_t", written "ɛk-spɛ“ɹɪ-mənt";
//   NotationToIpa gives it back as "ɛkˈspɛɹɪmənt".
//
// Syllables are found by their vowels, the consonants between two vowels
// going to the second syllable as far as English lets a syllable begin
// with them ("sp" may, "ksp" may not).

#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

// What gives the phonemes of a text (the program's espeak-ng wrapper).
class PhonemeSource {
 public:
  virtual ~PhonemeSource() = default;
  // espeak-ng's IPA of an English text: phonemes separated by "_", words
  // by blanks, "ˈ" or "ˌ" in front of a stressed vowel; "" when the
  // speech engine cannot give them.
  virtual std::string SeparatedIpa(std::string_view text) = 0;
};

struct Syllable {
  std::string text;     // IPA
  int stress = 0;       // 0 none, 1 main, 2 second
  bool wordEnd = false;  // the last syllable of its word
};

std::vector<Syllable> SyllabifyIpa(std::string_view separatedIpa);
// The syllables in the notation above.
std::string PronunciationNotation(const std::vector<Syllable>& syllables);
// Standard IPA: the stress mark in front of its syllable, no breaks.
std::string NotationToIpa(std::string_view notation);
// The written syllables of each word joined by "·", the stress of the
// spoken syllables put after the written syllable that stands for them
// (by position when the counts differ).  written: the syllables of the
// Hyphenator, with " " between words.
std::string MarkWrittenSyllables(const std::vector<std::string>& written,
                                 const std::vector<Syllable>& spoken);

// The written syllables (as the Hyphenator gives them) with each word whose
// pieces are not as many as its spoken syllables cut anew into as many
// pieces as it is spoken with: the patterns leave short word edges whole
// ("pages", "eaten") and miss many places ("installing").  The cuts fall
// at the vowel letters that are heard, past a silent e ("state·ment"), at
// a place the patterns allow within the consonants between two of them,
// else by the usual rules (between doubled consonants, before a
// consonant or a cluster that begins English syllables, before "ing").
// The words stay as they are when the pronunciation is of other words.
std::vector<std::string> FitWrittenToSpoken(const std::vector<std::string>& written,
                                            const std::vector<Syllable>& spoken);
// One word cut into count pieces by the rules above (fewer when its
// letters show fewer vowels); patternPieces: the word as the patterns cut it.
std::vector<std::string> CutWordBySound(std::string_view word, std::size_t count,
                                        const std::vector<std::string>& patternPieces);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_PHONETICS_H
