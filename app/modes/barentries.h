// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_BARENTRIES_H
#define APP_MODES_BARENTRIES_H

// Commands that parts of the program put on the active command bar's
// bands while it runs: the vocabulary lists' entries and the word
// reference's picture dictionaries.  Without an active bar each leaves
// everything alone.  UI thread only.

#include <string>

namespace StateModule {

// A list's entry off the bar.
void RemoveListEntry(const std::string& id);
// The command with its caption (kept when empty) on the band: a tool of
// the bar's stored layout keeps its kind (the sub-menu, the separators),
// one the program adds is a check item.
void AddMenuTool(const std::string& band, const std::string& id, const std::string& caption);
void RemoveMenuTool(const std::string& band, const std::string& id);

}  // namespace StateModule

#endif  // APP_MODES_BARENTRIES_H
