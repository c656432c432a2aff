// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_SPELLINGCOMMANDS_H
#define APP_FRAME_SPELLINGCOMMANDS_H

// The frame's commands of spelling and word prediction: Spell Check,
// Ranked Spelling, Spell Word, the Word Prediction switch and the
// right-button training.  Each speaks its confirmation and hands the work
// to spelling or word prediction through the frame's neighbours; without
// them (a frame test) a command does nothing.

namespace mainframe {

class frmMDI;

// Fills these procedures into the frame's dispatcher.
void FillSpellingCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_SPELLINGCOMMANDS_H
