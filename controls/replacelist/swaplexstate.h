// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_SWAPLEXSTATE_H
#define CONTROLS_REPLACELIST_SWAPLEXSTATE_H

// Private state of CSwaplexCtrl, shared by its list and search halves.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/listfile.h"

namespace swaplex {

// A word found by the word lookup: the matched part of the word.
struct WordMatch {
  std::size_t start = 0;  // characters into the (undoubled) word
  std::size_t length = 0;
  const std::u32string* replacement = nullptr;
  bool caseSensitive = false;
};

struct CSwaplexCtrl::Impl {
  std::string fileName;
  bool sapiString = false;
  bool fastAdd = false;
  bool dirty = false;
  ListData list;
  // Replacement -> number of entries with it; kept only while fastAdd is on.
  std::unordered_map<std::u32string, int32_t> replacementIndex;
  std::vector<std::u32string> enumeration;  // keys at FirstReplItem
  std::size_t enumNext = 0;

  bool IsOpen() const { return !fileName.empty(); }
  void BuildReplacementIndex();
  void IndexReplacement(const std::u32string& replacement, int32_t delta);

  // The entry that matches the word (already undoubled) with the
  // punctuation around it, trying the longest part first.
  std::optional<WordMatch> LookupWord(std::u32string_view word) const;
};

// The key of an entry: "Y" and the find text, or "N" and it lower-cased.
std::u32string EntryKey(std::u32string_view strToFind, bool caseSensitive);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_SWAPLEXSTATE_H
