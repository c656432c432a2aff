// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FURTHERCOMMANDS_H
#define APP_FRAME_FURTHERCOMMANDS_H

// The word-spacing, hypertext and image-selector commands of the Edit
// menu and the two-page and double-sided scanning switches of the Scan
// menu.

namespace mainframe {

class frmMDI;

void FillFurtherCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_FURTHERCOMMANDS_H
