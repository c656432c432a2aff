// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FINDBAR_H
#define APP_FRAME_FINDBAR_H

// The find bar at the foot of the frame (a phrase box, Find Next, Hide
// and Advanced).  Find Next searches the active document from its
// selection, page after page with wrap-around; Advanced opens the find
// and replace dialog through the frame's search neighbour.  Without it
// the bar finds nothing.

namespace mainframe {

class frmMDI;

// Puts the find bar's controls on the frame and connects them.
void MakeFindBar(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_FINDBAR_H
