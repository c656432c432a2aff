// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FURTHERCOMMANDS_H
#define APP_FRAME_FURTHERCOMMANDS_H

// The image selector's command of the Edit menu.  It puts the frame's
// highlighter down first (the key layer's), so it is filled by the frame;
// word spacing and the hypertext tag are the document windows' own
// (app/docwindow/documentcommands.h).

namespace mainframe {

class frmMDI;

void FillFurtherCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_FURTHERCOMMANDS_H
