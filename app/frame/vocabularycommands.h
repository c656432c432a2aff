// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_VOCABULARYCOMMANDS_H
#define APP_FRAME_VOCABULARYCOMMANDS_H

// The frame's vocabulary list commands: the lists dialog (under the
// teacher's lock) and the list entries of the Highlight and Find menus,
// handed to the vocabulary lists through the frame's neighbours.

namespace mainframe {

class frmMDI;

void FillVocabularyCommands(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_FRAME_VOCABULARYCOMMANDS_H
