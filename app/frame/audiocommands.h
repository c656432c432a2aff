// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_AUDIOCOMMANDS_H
#define APP_FRAME_AUDIOCOMMANDS_H

// The Audio menu's commands (the export dialog and the spooler's monitor)
// and the pronunciation and correction list editors, filled into the
// frame's dispatcher.  They speak their confirmation and hand the work to
// the frame's audio neighbour.

namespace mainframe {

class frmMDI;

void FillAudioCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_AUDIOCOMMANDS_H
