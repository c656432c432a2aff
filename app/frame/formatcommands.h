// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FORMATCOMMANDS_H
#define APP_FRAME_FORMATCOMMANDS_H

// The frame's commands of the document formats: new text and image
// documents, opening a file in an outside editor, Go To Page, Set Page
// Number, Move Existing Page, the tips of the day, Import and Export.
// Each speaks its confirmation and hands over to the formats through the
// frame's neighbours; without them a command only speaks.

namespace mainframe {

class frmMDI;

void FillFormatCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_FORMATCOMMANDS_H
