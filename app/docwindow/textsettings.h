// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TEXTSETTINGS_H
#define APP_DOCWINDOW_TEXTSETTINGS_H

// The stored text and drag-and-drop settings taken over by the open
// document windows at once, as the Options dialog applies them.

namespace app {
class Documents;
}

namespace docwindow {

class FrameDocuments;

// table: the open-documents table whose windows documents lists.

// The active editable text document takes the stored font (over its whole
// text when it is plain text with nothing selected, else over the
// selection) and every editable one the text and background colours and
// the word spacing.  Highlights colour the text's background, so a new
// text colour keeps them; each box keeps its selection, scroll and write
// protection.
void ApplyStoredTextSettings(app::Documents& table, FrameDocuments& documents);

// Every open window's notes and text boxes follow the drag-and-drop
// setting.  DocumentWindows answers the Options dialog with both.
void FollowDragDropSetting(app::Documents& table, FrameDocuments& documents);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_TEXTSETTINGS_H
