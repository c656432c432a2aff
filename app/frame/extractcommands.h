// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_EXTRACTCOMMANDS_H
#define APP_FRAME_EXTRACTCOMMANDS_H

// The Extract Annotations, Extract Text and note options commands, filled
// into the frame's dispatcher: each opens its dialog modally through the
// frame's extraction neighbour.

namespace mainframe {

class frmMDI;

void FillExtractionCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_EXTRACTCOMMANDS_H
