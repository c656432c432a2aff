// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_WORDNET_H
#define OUTSIDE_LEXICAL_WORDNET_H

// WordNet 3.0 read from its database files (index.<pos>, data.<pos> and
// the exception lists <pos>.exc): the senses of a word in each part of
// speech, their definitions and examples, the words of each sense, and
// the base forms of an inflected word ("ran" -> "run", "ponies" ->
// "pony").  Words are looked up without regard to case; a phrase is one
// lemma with blanks ("fast food").
//
// The index files and exception lists are read into memory when the
// database opens; sense records are read from the data files as they are
// asked for.  A line that does not parse is skipped, so a damaged file
// gives fewer senses, never a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

enum class PartOfSpeech { kNoun = 0, kVerb = 1, kAdjective = 2, kAdverb = 3 };
inline constexpr int kPartsOfSpeech = 4;
// "noun", "verb", "adjective", "adverb".
const char* PartOfSpeechName(PartOfSpeech pos);

struct Synset {
  uint32_t offset = 0;
  PartOfSpeech pos = PartOfSpeech::kNoun;
  std::vector<std::string> words;     // with blanks, markers such as "(a)" removed
  std::string definition;             // the gloss without its examples
  std::vector<std::string> examples;  // the quoted examples of the gloss
  std::vector<uint32_t> similar;      // adjective satellites ("&" pointers)
};

class WordNetDatabase {
 public:
  WordNetDatabase();
  ~WordNetDatabase();
  WordNetDatabase(WordNetDatabase&&) noexcept;
  WordNetDatabase& operator=(WordNetDatabase&&) noexcept;

  // folder: where index.noun and the other files lie.  False, with
  // Problem(), when the folder holds no readable WordNet database.
  bool Open(const std::string& folder);
  bool IsOpen() const;
  const std::string& Problem() const;

  // The lemma exactly as filed (case-blind), or false.
  bool HasLemma(std::string_view word, PartOfSpeech pos) const;
  bool HasAnyLemma(std::string_view word) const;
  // The lemmas the word may be an inflection of in that part of speech:
  // the word itself when it is a lemma, then the forms of the exception
  // list and of the detachment rules that are lemmas; each once.
  std::vector<std::string> BaseForms(std::string_view word, PartOfSpeech pos) const;
  // Whether the exception list files the word as an inflection of the
  // lemma in that part of speech ("was" of "be").
  bool IsIrregularForm(std::string_view word, PartOfSpeech pos, std::string_view lemma) const;
  // The senses of a lemma, most frequent first.
  std::vector<Synset> Senses(std::string_view lemma, PartOfSpeech pos) const;
  std::vector<Synset> SynsetsAt(const std::vector<uint32_t>& offsets, PartOfSpeech pos) const;
  // Every lemma of every part of speech, once, with blanks, in order.
  const std::vector<std::string>& Lemmas() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// "fast food" -> "fast_food", lower case: the spelling of the index.
std::string WordNetKey(std::string_view word);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_WORDNET_H
