// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_ONLINECOMMANDS_H
#define APP_FRAME_ONLINECOMMANDS_H

// The frame's online commands: book and magazine search, news, updates,
// the online reference look-up and its history.  Each hands over to the
// online subsystem through the frame's neighbours.

namespace mainframe {

class frmMDI;

void FillOnlineCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_ONLINECOMMANDS_H
