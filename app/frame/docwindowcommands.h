// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_DOCWINDOWCOMMANDS_H
#define APP_FRAME_DOCWINDOWCOMMANDS_H

// The document window's commands of the right-button menu's clipboard
// entries and Select All: they act on the active window as the Edit
// menu's entries do.

namespace mainframe {

class frmMDI;

void FillDocWindowCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_DOCWINDOWCOMMANDS_H
