// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_DICTD_H
#define OUTSIDE_LEXICAL_DICTD_H

// A dictionary in the dictd format: an index of "headword TAB offset TAB
// length" lines (numbers in dictd's base64) and a data file, compressed
// with dictzip or plain.  Headwords match without regard to case, and also
// without their hyphens, apostrophes and accent marks ("worldwide" finds
// "World-wide"), the entries of the word as written first; one headword
// may have several entries, and one entry several headwords.
// Entry texts are UTF-8 (bytes that are not are read as Windows-1252).
//
//   DictdDatabase gcide;
//   if (gcide.Open("/usr/share/dictd/gcide")) gcide.Entries("Ran");

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/lexical/dictzip.h"

namespace zt::lexical {

class DictdDatabase {
 public:
  // base: the path without ".index" (the index file or the data file
  // itself may be given too).  False, with Problem(), when either file is
  // missing or damaged.
  bool Open(const std::string& base);
  bool OpenBytes(std::string index, std::string data);
  bool IsOpen() const { return data_.IsOpen(); }
  const std::string& Problem() const { return problem_; }

  // The texts of the entries filed under the word (case-blind), in index
  // order, then those of the headwords that differ from it only in hyphens,
  // apostrophes and accents; each once; empty when there is none.
  std::vector<std::string> Entries(std::string_view word) const;
  bool Contains(std::string_view word) const;
  // Every headword once (its first spelling in the index), in index
  // order, without the database's own "00-database" records.
  const std::vector<std::string>& Headwords() const { return headwords_; }

  // The base path given to Open without its extension.
  static std::string BasePath(const std::string& path);

 private:
  struct Location {
    uint64_t offset;
    uint32_t length;
  };
  bool ParseIndex(std::string_view index);
  std::string Decode(const std::string& bytes) const;
  // The index lists of the word: its own spelling first, then its loose key.
  std::vector<const std::vector<uint32_t>*> Filed(std::string_view word) const;

  DictzipFile data_;
  std::string problem_;
  std::vector<Location> locations_;
  std::unordered_map<std::string, std::vector<uint32_t>> byWord_;
  // Only the headwords whose loose key is not their folded spelling.
  std::unordered_map<std::string, std::vector<uint32_t>> byLooseKey_;
  std::vector<std::string> headwords_;
};

// dictd's base64 number ("A".."/" = 0..63); false for any other character
// or a number beyond 64 bits.
bool DecodeDictdNumber(std::string_view text, uint64_t& value);

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_DICTD_H
