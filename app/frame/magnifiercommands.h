// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_MAGNIFIERCOMMANDS_H
#define APP_FRAME_MAGNIFIERCOMMANDS_H

// The View menu's "Magnify Spoken Word": loads and shows the spoken-word
// magnifier, or unloads it.

namespace mainframe {

class frmMDI;

void FillMagnifierCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_MAGNIFIERCOMMANDS_H
