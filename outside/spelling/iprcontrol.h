// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_SPELLING_IPRCONTROL_H
#define OUTSIDE_SPELLING_IPRCONTROL_H

// The spelling engine control: one main lexicon and one user dictionary
// open at a time, on hunspell.
//
//   IPRLib::IPRControl engine;
//   engine.OpenLexicon(1033, "/usr/share/hunspell/en_US.dic");
//   engine.OpenUserDictionary(userFolder + "/MySpellCheck.dic");
//   engine.CheckWord("recieve");
//   if (engine.CheckResult() != IPRLib::kCorrect) show(engine.Suggestions());
//
// A lexicon is a hunspell dictionary: the path names its ".dic" file, the
// ".aff" file lies beside it.  Dictionaries once loaded are kept for the
// run, so switching languages back and forth (a page with a language tag)
// parses each dictionary once.  The English dialects are the en_US and
// en_GB dictionaries beside each other.
//
// A checked text is cleaned as a word: characters before its first and
// after its last letter or digit are dropped, except one full stop right
// after the word (so "word," is the word, "etc." is tried with its stop).
// A text without letters or digits is correct, and so is a dotted
// abbreviation of words ("U.S.", "e.g."), an address or a time
// (IsAddressOrTime), and words joined by a slash that are each correct
// ("and/or").  Texts are UTF-8.
//
// Suggestions are hunspell's, with (for English, while a frequency list is
// open) the list's words that sound alike which the dictionary accepts,
// ranked as suggestionrank.h says, at most 15, written in the capitals of
// the word checked (a first capital, or all capitals).  A word checked with
// the full stop after it gets the word's own suggestions.
//
// Failures throw zt::Error.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace IPRLib {

// CheckResult of a correctly spelled word.
inline constexpr int32_t kCorrect = -1;
inline constexpr int32_t kMisspelled = 0;

// English dialects.
inline constexpr int32_t kDialectAmerican = 128;
inline constexpr int32_t kDialectBritish = 64;

// A web or mail address, a path or a time ("https://gnu.org",
// "www.gnu.org/licenses", "info@fsf.org", "/usr/share", "11:30"): text a
// check passes over, as hunspell's own tokenizer does.
bool IsAddressOrTime(std::string_view text);

class IPRControl {
 public:
  IPRControl();
  ~IPRControl();
  IPRControl(const IPRControl&) = delete;
  IPRControl& operator=(const IPRControl&) = delete;

  // Opens the main lexicon of a language; throws when the dictionary
  // cannot be read (nothing is open then).
  void OpenLexicon(int32_t language, const std::string& lexiconPath);
  // Closes the lexicon and the user dictionary.
  void Close();
  bool IsOpen() const;
  int32_t Language() const;  // 0 when closed

  // Checks one word; CheckResult and Suggestions tell about it.
  void CheckWord(const std::string& word);
  int32_t CheckResult() const;
  // Suggestions for the word last checked, best first.
  std::vector<std::string> Suggestions();

  // Weighs the suggestions by how common each word is, and takes the
  // list's sound-alike words into them, until Close: path names a file
  // whose lines "w<TAB>weight<TAB>word" give the weights (the word lines of
  // a prediction database; other lines are passed over).  The file is read
  // once for the run, when suggestions first need it.  False when there is
  // no such file; without a readable list the suggestions are ordered
  // without weights.
  bool OpenWordFrequencies(const std::string& path);

  // Opens the user's private dictionary (a plain word file; see
  // userdictionary.h); words added afterwards go into it.  A missing file
  // is an empty dictionary, written by the first addition.
  void OpenUserDictionary(const std::string& path);
  // Adds a word to the user dictionary and saves it; a word with blanks or
  // control characters is refused.
  void AddWord(const std::string& word);
  void RemoveWord(const std::string& word);
  // The words of the user dictionary, in the file's order.
  std::vector<std::string> UserWords() const;

  // Selects the dialect of the open English lexicon; 1 when it was taken,
  // 0 when no English lexicon is open or the dialect's dictionary is
  // missing.
  int32_t SetDialect(int32_t dialect);

  // The dictionary file of a dialect beside an English lexicon path.
  static std::string DialectPath(const std::string& lexiconPath, int32_t dialect);

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace IPRLib

#endif  // OUTSIDE_SPELLING_IPRCONTROL_H
