// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_WORDANE_H
#define OUTSIDE_LEXICAL_WORDANE_H

// The lexical control: the entries of a word as tokens the program lays
// out itself, and thesaurus meanings.  Entries come from the dictd
// database at the dictionary path (an add-on dictionary: the path of its
// index or data file, or its base path); without one, from the
// Collaborative International Dictionary of English.  The thesaurus is
// WordNet's.  The lexical data file names the language of the entries
// (its name ends in "-en", "-fr", ...); English entries carry
// pronunciations and find the entries of base forms.
//
// Token of an entry: the first is the headword with syllable dots (·) and
// stress marks (“ ”); then, for a head of the Collaborative Dictionary,
// its pronunciation (style 2, in brackets), its part of speech (style 1),
// the rest of its head with the inflected forms as style-3 tokens each
// followed by its pronunciation, and the paragraphs of its senses.
//
//   style: 0 headword, 1 part of speech, 2 pronunciation, 3 word form,
//          4 other text, 5 bold (sense numbers), 9 italic (quotations),
//          33 text in the definition language
//   BreakFlags: 1 new line, 2 blank before, 64 pronunciation

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::lexical {
class Lexicon;
class DictdDatabase;
}

namespace WORDANELib {

inline constexpr int16_t kBreakNewLine = 1, kBreakBlank = 2, kBreakPronunciation = 64;

struct LexToken {
  std::string text;
  int16_t style = 4;
  int16_t Attributes = 0;  // 1 bold, 2 italic, 4 underline, 8 strike, 16 super, 32 sub
  int16_t BreakFlags = 0;
};

struct LexEntry {
  std::vector<LexToken> Tokens;
};

struct LexSynonym {
  std::string PrimaryText;
};

struct LexMeaning {
  std::string PrimaryText;
  std::vector<LexSynonym> Synonyms;
};

// Its members are virtual so that a stand-in with entries of its own can
// take its place (tests).
class Wordane {
 public:
  explicit Wordane(zt::lexical::Lexicon& lexicon);
  virtual ~Wordane();
  Wordane(const Wordane&) = delete;
  Wordane& operator=(const Wordane&) = delete;

  // Member 6.  A path that holds no dictd database leaves the default.
  virtual void SetDictionaryPath(const std::string& path);
  const std::string& DictionaryPath() const { return path_; }
  // Member 2.
  virtual void SetLexicalDataFile(const std::string& path);
  const std::string& EntryLanguage() const { return language_; }

  // Member 12: the entries; empty when there is none.
  virtual std::vector<LexEntry> LookUp(const std::string& word);
  // Member 13: the meanings; empty when there is none.
  virtual std::vector<LexMeaning> Thesaurus(const std::string& word);

 private:
  const zt::lexical::DictdDatabase* Database();

  zt::lexical::Lexicon& lexicon_;
  std::string path_;
  std::string language_ = "en";
  std::unique_ptr<zt::lexical::DictdDatabase> own_;
};

}  // namespace WORDANELib

#endif  // OUTSIDE_LEXICAL_WORDANE_H
