// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_FRAMEVOICENOTES_H
#define APP_VOICENOTES_FRAMEVOICENOTES_H

// Voice notes and bookmarks of the active window, as the frame and the
// voice notes' commands ask them.  The program's wiring implements it
// over the document windows.  UI thread only.

#include <cstdint>

namespace SoundModule {

class FrameVoiceNotes {
 public:
  virtual ~FrameVoiceNotes() = default;
  // Add Voice Note: on a page image the next click places it; in a text
  // document it anchors to the selection.
  virtual void AddVoiceNote(int16_t doc) = 0;
  // The Bookmarks dialog (no bookmark clicked).
  virtual void ShowBookmarks(int16_t doc) = 0;
  // The selected voice note (0 or less: none) and its deletion.
  virtual int32_t SelectedVoiceNote() = 0;
  virtual void DeleteVoiceNote(int16_t doc, int32_t id) = 0;
  // The page's voice-note anchors and bookmark icons, as the window's
  // show flags now say.
  virtual void RedrawAnchors(int16_t doc) = 0;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_FRAMEVOICENOTES_H
