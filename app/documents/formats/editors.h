// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_EDITORS_H
#define APP_DOCUMENTS_FORMATS_EDITORS_H

// Opening a file in an outside editor: the word processor is LibreOffice
// Writer, the plain editor the desktop's program for the file (xdg-open).
// Both are started by argument list.

#include <cstdint>
#include <string>
#include <vector>

namespace app {
class Dialogs;
class Documents;
}

namespace fileModule {

inline constexpr int16_t kEditorWord = 1;

// The command line that opens path in the editor; empty when the editor
// is missing.  path is made absolute, so a name beginning with "-" is
// never taken for an option.
std::vector<std::string> EditorCommand(int16_t which, const std::string& path);
bool WordIsAvailable();
bool WordPadIsAvailable();
// The desktop opener's path, or "".
std::string GetWordPadPath();
// Asks for a file (through the file dialog of docs, first in its
// document folder) and opens it in the editor.
void OpenWithEditor(app::Documents& docs, int16_t which);
// Opens path in the word processor; false, after the message (a box of
// dialogs), when there is none.
bool OpenInWord(app::Dialogs& dialogs, const std::string& path);

}  // namespace fileModule

#endif  // APP_DOCUMENTS_FORMATS_EDITORS_H
