// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_TIPS_H
#define APP_DOCUMENTS_FORMATS_TIPS_H

// The tip of the day, cut out of "TipList.txt" in the tips folder (its
// "Dutch" or "French" sub-folder for those user-interface languages):
// each tip ends with a line "^^^^^"; a tip counts only when its separator
// follows it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {
class Documents;
}

namespace fileModule {

// Tip n (from 1) of a tip list's text; nullopt when the list has fewer.
std::optional<std::string> TipFromList(std::string_view list, int n);
// The tips folder for the user-interface language of docs.
std::string TipsFolder(const app::Documents& docs);
// Tip n as a rich-text file in the temp folder of docs
// ("TipOfTheDay<k>.rtf", Arial 12 on a text width of 5700 twips); "" when
// the list is missing, has fewer tips or the file cannot be written.
std::string GetTipOfTheDay(const app::Documents& docs, int n);

}  // namespace fileModule

namespace fileFormats {

struct FormatsPorts;

// A link followed in the text of window tag: a web address goes to the
// web reading; a document (.znd, .htm, .html) opens, a relative link
// beside the window's own file; anything else is refused with a message.
// True when a document was opened.
bool OpenURL(FormatsPorts& ports, int16_t tag, const std::string& link);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_TIPS_H
