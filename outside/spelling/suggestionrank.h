// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_SPELLING_SUGGESTIONRANK_H
#define OUTSIDE_SPELLING_SUGGESTIONRANK_H

// The order of spelling suggestions.  The candidates come from hunspell
// (affix-aware edits, two-word splits), from the words of a word list
// that share the typed word's sound-alike key (SoundAlikes) and from the
// list's words within two edits that begin with the typed letter
// (NearWords); each is weighed by what a writer who spells by ear gets
// wrong: how far its letters are from what was typed (keyboard
// neighbours, vowels swapped, letters doubled or dropped cost less), how
// far its sound-alike key is, whether it keeps the typed letters (or, of a
// sound-alike, their sounds) in their order and the first letter, and how
// common the word is.  A two-word split goes behind the single words
// unless it is far the better match.
//
//   std::vector<Candidate> c = {{"address", 3, 0, 0}, {"dress", 0, 4, 0}};
//   RankSuggestions("adress", c, true);  // {"address", "dress"}

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace IPRLib {

struct Candidate {
  std::string word;       // UTF-8
  int hunspellRank = -1;  // place in hunspell's list, -1 when absent
  int soundRank = -1;     // place in the sound-alike list, -1 when absent
  double frequency = 0;   // how common the word is (a word-list weight), 0 unknown
  int nearRank = -1;      // place among the near words of the word list, -1 when absent
};

// The sound-alike key of an English word: consonant sounds after a
// Metaphone-like reading, the first vowel kept.  "adress" and "address"
// share theirs; other scripts pass through folded.
std::string SoundKey(std::string_view word);

// Weighted Damerau-Levenshtein distance of two words, compared without
// case: a substitution by a keyboard neighbour or of one vowel for another,
// a doubled or undoubled letter, and swapped letters cost less than other
// edits.
double TypingDistance(std::string_view typed, std::string_view candidate);

// A word-list weight as about the tens' power of how common the word is:
// the lists weigh a word by its thousands (the band of how common it is,
// 6 for the commonest) plus its count in a sample text (below a thousand).
double FrequencyLevel(double weight);

// What the order weighs for one candidate; lower is better.
struct CandidateFeatures {
  double typing = 0;         // TypingDistance
  double sound = 0;          // TypingDistance of the sound-alike keys
  double frequency = 0;      // FrequencyLevel of the word-list weight, 0 unknown
  bool split = false;        // two words (a blank inside)
  bool caseChanged = false;  // a capital the typed word did not have
  bool otherFirst = false;   // begins with another letter than the typed word
  int lost = 0;              // typed letters the candidate does not keep in their order
  int lostSounds = 0;        // the same, a letter kept by one of its sound ("z" for "s", vowels)
};
CandidateFeatures FeaturesOf(std::string_view typed, const Candidate& candidate, bool english);
double Score(const CandidateFeatures& f, const Candidate& candidate);

// Words found by their sound-alike key: the spellings a writer who spells
// by ear may have meant where hunspell's edits do not reach ("nolege":
// "knowledge").
class SoundAlikes {
 public:
  // `weight` as a candidate's frequency, 0 unknown.
  void Add(std::string_view word, double weight = 0);
  // The words whose key is the typed word's, nearest by TypingDistance
  // first (a common word before a rare one about as near), at most `most`.
  std::vector<std::string> Find(std::string_view typed, std::size_t most) const;

 private:
  struct Entry {
    std::string word;
    double weight;
  };
  std::unordered_map<std::string, std::vector<Entry>> byKey_;
};

// The words of a word list at most two edits (a letter added, dropped or
// changed, two neighbours swapped) from the typed word that begin with its
// first letter: the word meant where hunspell's edits and the sound-alike
// key both miss it ("containg": "containing", "suprize": "surprise").
class NearWords {
 public:
  void Add(std::string_view word, double weight = 0);
  // Fewest edits first, a common word before a rare one, at most `most`.
  std::vector<std::string> Find(std::string_view typed, std::size_t most) const;

 private:
  struct Entry {
    std::u32string lower;
    std::string word;
    double weight;
  };
  // By first letter, then by length.
  std::unordered_map<char32_t, std::vector<std::vector<Entry>>> byFirst_;
};

// The candidates' words, best first, each once.
std::vector<std::string> RankSuggestions(std::string_view typed, const std::vector<Candidate>& candidates,
                                         bool english);

}  // namespace IPRLib

#endif  // OUTSIDE_SPELLING_SUGGESTIONRANK_H
