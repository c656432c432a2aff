// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_UNDERLYINGCOMMANDS_H
#define APP_FRAME_UNDERLYINGCOMMANDS_H

// The underlying-text commands (the edit mode, the change of one word),
// filled into the frame's dispatcher over its underlying-text neighbour.

namespace mainframe {

class frmMDI;

void FillUnderlyingCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_UNDERLYINGCOMMANDS_H
