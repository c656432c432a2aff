// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_LISTFILE_H
#define CONTROLS_REPLACELIST_LISTFILE_H

// The list file of the replacement list control (".srp"), little-endian:
//
//   0   int32   MaxCoreLength
//   4   int32   MaxLeadingPunctuation
//   8   int32   MaxTrailingPunctuation
//   12  int32   entry count (only sizes the hash table)
//   16  uint16  entry count again; 0xFFFF means a uint32 count follows
//   then per entry a counted string with the entry key ("Y" or "N" and the
//   find text) and a counted string with the replacement.
//
// A counted string is its length and its Windows-1252 bytes: one byte below
// 255; 0xFF and a uint16 up to 65533; 0xFF, 0xFFFF and a uint32 beyond.
// The marker of 16-bit text (0xFF, 0xFFFE) is not accepted.  Characters
// that Windows-1252 lacks are written as "?".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace swaplex {

struct ListData {
  int32_t maxCoreLength = 0;
  int32_t maxLeadingPunctuation = 0;
  int32_t maxTrailingPunctuation = 0;
  // Entry key -> replacement.
  std::unordered_map<std::u32string, std::u32string> entries;
};

// The bucket count of a list of n entries.
std::size_t BucketCount(int64_t n);

// The list held by the bytes of a file, or nothing when the bytes are not
// a whole list file (truncated, lengths past the end, a key that is not
// "Y" or "N" and a text, negative maxima).  Bytes after the last entry are
// ignored.  An entry whose key repeats an earlier one replaces it.
std::optional<ListData> ParseListFile(std::string_view bytes);

// The bytes of the list; entries stand in the order of their keys, so the
// same list always gives the same file.
std::string SerializeListFile(const ListData& list);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_LISTFILE_H
