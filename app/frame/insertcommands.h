// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_INSERTCOMMANDS_H
#define APP_FRAME_INSERTCOMMANDS_H

// The frame's Insert Picture command: a picture file chosen by the user
// goes into the active text document at the caret.

namespace mainframe {

class frmMDI;

void FillInsertCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_INSERTCOMMANDS_H
