// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_NOTECOMMANDS_H
#define APP_FRAME_NOTECOMMANDS_H

// The frame's note commands: footnote, sticky note and text note, closing
// the footnote pane, deleting a note (the selected sticky or text note,
// else the selected footnote, else the notes inside the selection box),
// fill-in-the-blanks, and the note pop-up's conversions, deletion, move
// and size, and its Cut, Copy and Paste inside the note.  Each speaks its
// name and hands the work to the notes through the frame's neighbours;
// without them (a frame test) a command only speaks.

namespace mainframe {

class frmMDI;

// Fills these procedures into the frame's dispatcher.
void FillNoteCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_NOTECOMMANDS_H
