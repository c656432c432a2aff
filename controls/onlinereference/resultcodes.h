// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_RESULTCODES_H
#define CONTROLS_ONLINEREFERENCE_RESULTCODES_H

// The result codes that the online reference control's completion events
// carry, with their texts: one table, in resultcodes.cpp.

#include <cstdint>
#include <string>

namespace lexiqua {

enum ReferenceResultCode : int32_t {
  kResultOk = 0,
  kIllegalSearch = 101,     // "The search string was illegal."
  kCantOpenUrl = 102,       // "Can't open URL."
  kCantDownload = 103,      // "Can't download web page."
  kNoArticle = 104,         // "No article found."
  kSearchInProgress = 105,  // in the table; no request reports it
  kCanceled = 106,          // "Canceled."
};

// The text of a code; "" for 0 and for a code the table lacks.
std::string ResultText(int32_t code);

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_RESULTCODES_H
