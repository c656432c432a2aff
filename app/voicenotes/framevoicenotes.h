// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_FRAMEVOICENOTES_H
#define APP_VOICENOTES_FRAMEVOICENOTES_H

// Voice notes and bookmarks of the active window, as the frame and the
// voice notes' commands ask them.  The program's wiring implements it
// over the document windows.  UI thread only.

#include <cstdint>

#include "app/notes/notecommands.h"

namespace SoundModule {

// The selected voice note and its deletion are the notes' Delete Note's
// (Notes::NoteVoiceNotes).
class FrameVoiceNotes : public Notes::NoteVoiceNotes {
 public:
  // Add Voice Note: on a page image the next click places it; in a text
  // document it anchors to the selection.
  virtual void AddVoiceNote(int16_t doc) = 0;
  // The Bookmarks dialog (no bookmark clicked).
  virtual void ShowBookmarks(int16_t doc) = 0;
  // The page's voice-note anchors and bookmark icons, as the window's
  // show flags now say.
  virtual void RedrawAnchors(int16_t doc) = 0;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_FRAMEVOICENOTES_H
