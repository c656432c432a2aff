// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HELPCOMMANDS_H
#define APP_FRAME_HELPCOMMANDS_H

// The Help menu's How To command: the how-to pages of the help folder in
// a web page window of their own, reused while it is open.

class frmMDI;

namespace mainframe {

void FillHelpCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_HELPCOMMANDS_H
