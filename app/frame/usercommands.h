// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_USERCOMMANDS_H
#define APP_FRAME_USERCOMMANDS_H

// The frame's Change User command: it closes the documents, logs the new
// user on and loads that user's settings, toolbars and voice.  Nothing is
// closed when the station may not change its user, and the current user
// stays when a document stays open or the log-on is cancelled.

namespace mainframe {

class frmMDI;

// Fills the procedure into the frame's dispatcher.
void FillUserCommands(frmMDI& frame);

// The frame after a change of user: the new user's settings, toolbars,
// voice, volume and speed, read menus and command states.
void ReloadUserSettings(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_USERCOMMANDS_H
