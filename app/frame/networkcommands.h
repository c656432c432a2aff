// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_NETWORKCOMMANDS_H
#define APP_FRAME_NETWORKCOMMANDS_H

// The mail commands of the frame: the active document's text in a new
// message, or the document attached to one, through the network client's
// mail procedures.

namespace mainframe {

class frmMDI;

void FillNetworkCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_NETWORKCOMMANDS_H
