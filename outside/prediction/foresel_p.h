// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_PREDICTION_FORESEL_P_H
#define OUTSIDE_PREDICTION_FORESEL_P_H

// Inside the prediction engine: the word store, the lists, the phonetic
// map and the checked text files they are kept in.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/prediction/foresel.h"

namespace FORESELLibCtl {

// A word fit to store: UTF-8, not empty, no control characters, not too
// long.
bool ValidWord(std::string_view word);
std::string KeyOf(std::string_view word);

// Files of the engine are UTF-8 text: a line naming the kind, a line with
// the format, the number of lines that follow and their CRC-32, then the
// lines.  A file whose kind, count or CRC is wrong is refused whole.
std::string WrapChecked(std::string_view kind, const std::vector<std::string>& lines);
// nullopt with problem set when the file cannot be taken.
std::optional<std::vector<std::string_view>> UnwrapChecked(std::string_view kind,
                                                           std::string_view bytes,
                                                           std::string& problem);
// Reads a whole file for the engine (bounded); nullopt with problem set.
std::optional<std::string> ReadEngineFile(const std::string& path, std::string& problem);
bool WriteEngineFile(const std::string& path, const std::string& bytes, std::string& problem);

// "\\", "\t", "\n" and "\r" escaped, so a text stays one field of a line.
std::string EscapeField(std::string_view text);
std::optional<std::string> UnescapeField(std::string_view field);

// The words and pairs.  An entry is a word of the database (frequency
// above 0), a word that stands only in pairs, or both.
class WordStore {
 public:
  struct Entry {
    std::string text;
    std::string key;
    uint32_t frequency = 0;  // 0: only in pairs
    bool alive = false;
  };
  struct Follower {
    uint32_t id;
    uint32_t frequency;
  };

  void Clear();
  // Replaces everything at once (a file's contents): the entries in
  // order (frequency 0 for a word only in pairs), then the pairs by entry
  // number.  Entries whose keys repeat or come out of order are merged and
  // sorted; a repeated entry or pair keeps the highest frequency.
  struct NewEntry {
    std::string_view text;
    uint32_t frequency;
  };
  struct NewPair {
    uint32_t first, second, frequency;
  };
  void Build(const std::vector<NewEntry>& entries, const std::vector<NewPair>& pairs);
  // The entry of a key; -1 when none.
  int64_t Find(std::string_view key) const;
  uint32_t FindOrAdd(const std::string& text, const std::string& key);
  const Entry& At(uint32_t id) const { return entries_[id]; }
  bool Valid(uint32_t id) const { return id < entries_.size() && entries_[id].alive; }

  void RaiseWord(uint32_t id, uint32_t by);
  void SetWordAtLeast(uint32_t id, uint32_t frequency);
  void RaisePair(uint32_t first, uint32_t second, uint32_t by);
  void SetPairAtLeast(uint32_t first, uint32_t second, uint32_t frequency);
  uint32_t PairFrequency(uint32_t first, uint32_t second) const;
  bool Delete(uint32_t id);

  // Entry ids sorted by key.
  const std::vector<uint32_t>& Order() const { return order_; }
  // The place of each entry in Order (saving numbers entries by it).
  std::vector<uint32_t> Ranks() const;
  // Ids of the keys that begin with prefix, in key order.
  std::pair<std::size_t, std::size_t> PrefixRange(std::string_view prefix) const;
  const std::vector<Follower>* FollowersOf(uint32_t id) const;
  std::size_t WordCount() const { return words_; }
  std::size_t PairCount() const { return pairs_; }

 private:
  Follower* FindFollower(uint32_t first, uint32_t second);
  void Reorder(std::vector<Follower>& list, std::size_t index);
  void DropIfUnused(uint32_t id);

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeIds_;
  std::vector<uint32_t> order_;
  // By entry id: its followers, most frequent first; the first words of
  // the pairs it ends.
  std::vector<std::vector<Follower>> followers_;
  std::vector<std::vector<uint32_t>> leaders_;
  std::size_t words_ = 0;
  std::size_t pairs_ = 0;
};

struct ListEntry {
  std::string key;
  std::string word;
  std::string definition;
  std::vector<std::string> related;
};

struct WordList {
  std::string name;
  bool predicts = false;
  std::vector<ListEntry> entries;  // sorted by key

  const ListEntry* Find(std::string_view key) const;
};

// Groups of spellings that sound alike ("f ph gh").
class PhoneticMap {
 public:
  bool Parse(std::string_view bytes, std::string& problem);
  // The prefix itself first, then its sound-alike spellings (a bounded
  // number); every text folded.
  std::vector<std::string> Variants(const std::string& key) const;
  bool Empty() const { return groups_.empty(); }

 private:
  std::vector<std::vector<std::string>> groups_;
};

// A cursor over results computed at First.
struct Cursor {
  std::vector<std::string> items;
  std::size_t next = 0;
  std::string Next() { return next < items.size() ? items[next++] : std::string(); }
  void Reset(std::vector<std::string> found) {
    items = std::move(found);
    next = 0;
  }
};

struct Predictor::Impl {
  WordStore store;
  std::map<std::string, WordList> lists;  // by folded name
  bool listsPredict = true;
  std::optional<PhoneticMap> phonetic;
  std::string problem;

  // Completions are handed out lazily: a heap of the candidates.
  struct Candidate {
    uint32_t frequency;
    bool fromList;
    bool soundAlike;   // found by another spelling of the phonetic map
    uint32_t id;       // store entry (not fromList)
    std::string text;  // list word (fromList)
    std::string key;
  };
  std::vector<Candidate> completions;
  Cursor followers, words, pairWords, listWords, related;

  const std::string& KeyOfCandidate(const Candidate& c) const;
  bool Before(const Candidate& a, const Candidate& b) const;
  std::vector<std::string> PrefixesOf(const std::string& prefix) const;
};

}  // namespace FORESELLibCtl

#endif  // OUTSIDE_PREDICTION_FORESEL_P_H
