// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_COMMON_PAGETEXT_H
#define APP_COMMON_PAGETEXT_H

// Page numbers as the user reads and types them: a page p is shown as p +
// the document's page number offset, or as "(p)" when that is 0 or less
// (front matter).  Pure text rules, for the page controls, the page range
// dialogs and printing alike.

#include <cstdint>
#include <string>

namespace vocalonModule {

// The page box text of physical page p.
std::string PageBoxText(int32_t page, int32_t offset);
// True when the text is a usable page number; value is the displayed
// number ("(p)" gives p + offset).
bool ConvertPageNum(const std::string& text, int32_t& value, int16_t offset);

}  // namespace vocalonModule

#endif  // APP_COMMON_PAGETEXT_H
