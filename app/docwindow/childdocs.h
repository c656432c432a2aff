// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_CHILDDOCS_H
#define APP_DOCWINDOW_CHILDDOCS_H

// The document windows of the program: every window the open-documents
// table makes is a frmChildDoc (its DocView), shown as a child of the main
// frame once its document is in it; the procedures the frame calls by name
// ("frmChildDoc.QueryUnload", "fileModule.OpenFile" ...); the dispatch
// seam's view of the document windows.  UI thread only.

#include <cstdint>
#include <string>

class frmChildDoc;

namespace mainframe {
class DispatchSeam;
}

namespace docwindow {

// From now on the table's new windows are document windows.
void InstallDocumentWindows();
// The window of a slot; null for a free slot or before installation.
frmChildDoc* Window(int16_t tag);
// Shows the window as a child of the main frame (a window of its own when
// there is no frame) and activates it.
void ShowDocumentWindow(int16_t tag);
// Opens a file into a new window and shows it: what the table's OpenFile
// answers (> 0 the kind opened, -1 already open, 0 nothing).
int16_t OpenDocument(const std::string& path, bool asNew = false, const std::string& caption = {});
// Asks the window to close and unloads it unless kept; true when closed.
bool CloseDocument(int16_t tag);
// Closes every window (the dictionary windows only); false when one was kept.
bool CloseAllDocuments(bool dictionaryOnly);

// The frame's workers of the document windows and of the file procedures.
void RegisterDocWindowWorkers();

// What the frame's dispatch asks about the document windows.
mainframe::DispatchSeam& DocWindowDispatchSeam();

}  // namespace docwindow

#endif  // APP_DOCWINDOW_CHILDDOCS_H
