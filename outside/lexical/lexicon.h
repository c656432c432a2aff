// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_LEXICON_H
#define OUTSIDE_LEXICAL_LEXICON_H

// The word data the dictionary and lexical controls share: WordNet
// (senses, synonyms, base forms), the Collaborative International
// Dictionary of English (entries, syllables and accents of its
// headwords), the hyphenation patterns and the phoneme source.  Each data
// set is opened on first use; one that is missing stays missing for the
// run and says so (MissingText), and the others still serve.
//
// UI thread only (the controls are called synchronously from it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/lexical/dictd.h"
#include "outside/lexical/hyphenation.h"
#include "outside/lexical/phonetics.h"
#include "outside/lexical/wildcard.h"
#include "outside/lexical/wordnet.h"

namespace zt::lexical {

struct LexiconPaths {
  std::string wordNetFolder = "/usr/share/wordnet";
  std::string gcideBase = "/usr/share/dictd/gcide";
  std::string hyphenPatterns = Hyphenator::DefaultPatternFile();
};

// A word and one of the lemmas it stands for.
struct LemmaForm {
  std::string lemma;
  PartOfSpeech pos;
};

class Lexicon {
 public:
  // phonemes: not owned, may be null (no pronunciations).
  explicit Lexicon(LexiconPaths paths = {}, PhonemeSource* phonemes = nullptr);
  ~Lexicon();
  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;

  // The folders of a data folder that holds its own copies: "<folder>/WordNet"
  // when it holds index.noun, "<folder>/GCIDE/gcide" when that database is
  // there.  Closes what was open.
  void UseDataFolder(const std::string& folder);

  // Null when the data is missing.
  const WordNetDatabase* WordNet();
  const DictdDatabase* Gcide();
  const Hyphenator& Hyphen();
  PhonemeSource* Phonemes() const { return phonemes_; }

  // What the user must install, in words: "" when the data is there.
  std::string MissingWordNetText();
  std::string MissingGcideText();

  // The lemmas a word stands for, the word itself first, by part of
  // speech; empty without WordNet or when it knows none.
  std::vector<LemmaForm> LemmaForms(std::string_view word);
  // WordNet knows the word (itself or a base form) or it is a headword
  // of the other dictionary.
  bool Knows(std::string_view word);

  // The pronunciation of a word in the dictionary's notation ("" when the
  // phoneme source gives none).
  std::string Pronunciation(std::string_view word);
  // The word with its syllables and stress ("ex·per“i·ment"): the accents of
  // the dictionary's own headword when it has one, else the hyphenation
  // patterns with the stress of the pronunciation.
  std::string SyllabifiedWord(std::string_view word);

  // The headwords of each dictionary, folded once, for the match lists.
  const HeadwordList& WordNetLemmaList();
  const HeadwordList& GcideHeadwordList();

 private:
  LexiconPaths paths_;
  PhonemeSource* phonemes_;
  std::unique_ptr<WordNetDatabase> wordNet_;
  std::unique_ptr<DictdDatabase> gcide_;
  std::unique_ptr<Hyphenator> hyphen_;
  bool wordNetTried_ = false, gcideTried_ = false;
  std::string wordNetProblem_, gcideProblem_;
  HeadwordList wordNetList_, gcideList_;
  bool wordNetListBuilt_ = false, gcideListBuilt_ = false;
};

// Stress marks as the pages show them: the main one ′, the second one ″,
// after their syllable, as the dictionary prints them.
std::string ShownStressMarks(std::string_view text);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_LEXICON_H
