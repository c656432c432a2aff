// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_DOCPROPSCOMMANDS_H
#define APP_FRAME_DOCPROPSCOMMANDS_H

// The File menu's document properties, file join and page-range save
// commands, filled into the frame's dispatcher: each speaks its
// confirmation and opens its dialog through the frame's document
// properties neighbour.

namespace mainframe {

class frmMDI;

void FillDocPropsCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_DOCPROPSCOMMANDS_H
