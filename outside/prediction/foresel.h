// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_PREDICTION_FORESEL_H
#define OUTSIDE_PREDICTION_FORESEL_H

// The word prediction engine: one instance holds a database of words and
// word pairs with their frequencies, an optional phonetic map (spellings
// that sound alike) and any number of named word lists with help texts and
// related words.  Instances are independent; the program keeps two in use
// (the life list and the day list) and the list manager two working
// copies.
//
//   FORESELLibCtl::Predictor p;
//   p.LoadDatabase(path);                    // 1 on success
//   for (auto w = p.FirstCompletion("th"); !w.empty(); w = p.NextCompletion())
//     ...                                    // most frequent first
//
// Words are matched without regard to case (simple Unicode case folding);
// an entry keeps the spelling it was first stored with.  Completions come
// most frequent first, ties in alphabetical order; the words that follow a
// word come by the frequency of the pair.  While a phonetic map is loaded,
// a prefix also matches the words that begin with a sound-alike spelling
// of it ("fo" finds "phone").  Words of a list loaded with kListPredicts
// join the completions after the database words of the same frequency.
//
// Each First/Next pair has its own cursor; a First starts it again.
// Results answer as the operations of the original component did: 1 or
// non-zero for success, an empty text for "no more".  Nothing throws; a
// file that cannot be read (missing, damaged, foreign, too large) is
// refused whole and the engine keeps what it held, with LastProblem()
// saying why.  Saving writes a new file beside the target and renames it
// over, so a failed save leaves the old file.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace FORESELLibCtl {

// Flags of LoadList.
inline constexpr int32_t kListPredicts = 1;

// Longest word kept, in bytes of UTF-8; longer words are refused.
inline constexpr std::size_t kMaxWordBytes = 100;

class Predictor {
 public:
  Predictor();
  ~Predictor();
  Predictor(const Predictor&) = delete;
  Predictor& operator=(const Predictor&) = delete;

  // --- the database -----------------------------------------------------
  // 1: adds the word or raises its frequency by one.
  void LearnWord(const std::string& word);
  // 2: adds the pair or raises its frequency by one.
  void LearnPair(const std::string& first, const std::string& second);
  // 3 / 4: the words that begin with prefix ("" finds none).
  std::string FirstCompletion(const std::string& prefix);
  std::string NextCompletion();
  // 5 / 6: the words that follow previous and begin with prefix ("" any).
  std::string FirstFollower(const std::string& previous, const std::string& prefix);
  std::string NextFollower();
  // 7 / 8: 1 on success.
  int32_t LoadDatabase(const std::string& path);
  int32_t SaveDatabase(const std::string& path);
  // 9: forgets every word and pair (lists and the phonetic map stay).
  void Clear();
  // 14 / 15: adds with a frequency, or raises the entry's to it.
  void AddWord(const std::string& word, int32_t frequency);
  void AddPair(const std::string& first, const std::string& second, int32_t frequency);
  // 16: 0 when unknown.
  int32_t WordFrequency(const std::string& word) const;
  int32_t PairFrequency(const std::string& first, const std::string& second) const;
  // 35 / 36: the words of the database in alphabetical order.
  std::string FirstWord();
  std::string NextWord();
  // 37 / 38: the words that stand only in pairs, in alphabetical order.
  std::string FirstPairWord();
  std::string NextPairWord();
  // 39: the word and every pair that holds it; non-zero when deleted.
  int32_t DeleteWord(const std::string& word);
  int32_t WordCount() const;
  int32_t PairCount() const;

  // --- the phonetic map -------------------------------------------------
  // 18 / 26.  A map that cannot be read leaves the one loaded before.
  void LoadPhoneticMap(const std::string& path);
  void DropPhoneticMap();
  bool PhoneticMapLoaded() const;

  // --- word lists -------------------------------------------------------
  // 20: non-zero on success; a list of that name is replaced.
  int32_t LoadList(const std::string& name, const std::string& path, int32_t flags);
  // 25: the lists stop taking part in predictions; 19 then drops them.
  void StopListPredictions();
  void DropAllLists();
  // 21: non-zero when the word is in the list; text its help (may be "").
  int32_t ListHelpText(const std::string& name, const std::string& word, std::string& text) const;
  // 22
  int32_t IsInList(const std::string& name, const std::string& word) const;
  // 23 / 24: alphabetical, without regard to case.
  std::string FirstListWord(const std::string& name);
  std::string NextListWord();
  // 27 / 28
  std::string FirstRelatedWord(const std::string& name, const std::string& word);
  std::string NextRelatedWord();
  // 29
  void CloseList(const std::string& name);
  // 30
  int32_t IsListLoaded(const std::string& name) const;
  // 31: related holds words each ended by a line feed; an entry of the
  // same word is replaced.  Non-zero on success.
  int32_t AddListEntry(const std::string& name, const std::string& word,
                       const std::string& definition, const std::string& related, int32_t reserved);
  // 32
  void DeleteListEntry(const std::string& name, const std::string& word);
  // 33: non-zero on success.
  int32_t SaveList(const std::string& name, const std::string& path);
  // 34: non-zero on success (also when it replaces a list of that name).
  int32_t CreateList(const std::string& name);

  // Why the last load or save failed; "" after a success.
  const std::string& LastProblem() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace FORESELLibCtl

#endif  // OUTSIDE_PREDICTION_FORESEL_H
