// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_WORDREFCOMMANDS_H
#define APP_FRAME_WORDREFCOMMANDS_H

// The frame's look-up commands: definition, synonyms, syllables and
// picture of the selected word, Look Up Word I Type, the encyclopedia, the
// dictionary choice and the picture dictionaries.  Each speaks its
// confirmation, honours the teacher's locks and hands over to the word
// reference through the frame's neighbours.

namespace mainframe {

class frmMDI;

// Fills the procedures of these commands into the frame's dispatcher.
void FillWordRefCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_WORDREFCOMMANDS_H
