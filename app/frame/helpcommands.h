// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HELPCOMMANDS_H
#define APP_FRAME_HELPCOMMANDS_H

// The How To document in a read-only window of its own (one at a time:
// the command brings an open one forward), and the diagnostic count of
// free thread-local-storage slots.

namespace mainframe {

class frmMDI;

void FillHelpCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_HELPCOMMANDS_H
