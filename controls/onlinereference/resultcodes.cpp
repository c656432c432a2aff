// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/resultcodes.h"

namespace lexiqua {
namespace {

// Pairs each failure code with its fixed English text and looks texts up by code.
struct Entry {
  int32_t code;
  const char* text;
};

// A code added to the enum has an empty text until it gets a row here.
constexpr Entry kTexts[] = {
    {kIllegalSearch, "The search string was illegal."},
    {kCantOpenUrl, "Can't open URL."},
    {kCantDownload, "Can't download web page."},
    {kNoArticle, "No article found."},
    {kSearchInProgress, "A search is already in progress."},
    {kCanceled, "Canceled."},
};

}  // namespace

std::string ResultText(int32_t code) {
  for (const Entry& e : kTexts) {
    if (e.code == code) return e.text;
  }
  // Success lands here too, as 0 has no row.
  return {};
}

}  // namespace lexiqua
