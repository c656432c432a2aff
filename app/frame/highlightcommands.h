// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_HIGHLIGHTCOMMANDS_H
#define APP_FRAME_HIGHLIGHTCOMMANDS_H

// The frame's highlighter pens (six colours, two circles and the eraser,
// from the menus and the button bars) and Find Object.  A pen chosen
// again leaves the highlighter mode.  Each hands the work to the
// highlights through the frame's neighbours; without them (a frame test)
// a command does nothing.

namespace mainframe {

class frmMDI;

// Fills these procedures into the frame's dispatcher.
void FillHighlightCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_HIGHLIGHTCOMMANDS_H
