// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_OPTIONSCOMMANDS_H
#define APP_FRAME_OPTIONSCOMMANDS_H

// The Options command: reading stops, the dialog opens modally, and the
// active document gets the focus back afterwards.

namespace mainframe {

class frmMDI;

void FillOptionsCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_OPTIONSCOMMANDS_H
