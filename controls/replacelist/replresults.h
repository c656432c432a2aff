// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_REPLRESULTS_H
#define CONTROLS_REPLACELIST_REPLRESULTS_H

// The result objects of the replacement list control.  Each call hands out
// a new one, which belongs to the caller.

#include <cstdint>
#include <string>

namespace swaplex {

// A match in a searched text.
struct ReplMatch {
  int32_t Offset = 0;       // zero-based character offset in the searched text
  int16_t Length = 0;       // number of characters matched
  std::string Replacement;  // what to put in place of the matched characters
};

// An entry of the list.
struct ReplItem {
  std::string StrToFind;  // lower-cased for an entry that is not case-sensitive
  std::string Replacement;
  bool CaseSensitive = false;
};

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_REPLRESULTS_H
