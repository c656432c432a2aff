// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_VOICENOTECOMMANDS_H
#define APP_FRAME_VOICENOTECOMMANDS_H

// The frame's voice-note and bookmark commands: Add Voice Note and the
// Bookmarks dialog, handed to the voice notes through the frame's
// neighbours.

namespace mainframe {

class frmMDI;

void FillVoiceNoteCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_VOICENOTECOMMANDS_H
