// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TOOLBARCOMMANDS_H
#define APP_FRAME_TOOLBARCOMMANDS_H

// The frame's toolbar commands: Customize Toolbars, the right-button menu
// editor, applying a toolbar set from either set menu, the recent files
// and the background-colour button, each handed to the toolbars subsystem
// (a frame without it does nothing).

namespace mainframe {

class frmMDI;

void FillToolbarsCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_TOOLBARCOMMANDS_H
