// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_VOICENOTEMARKS_H
#define APP_HIGHLIGHTS_VOICENOTEMARKS_H

// The voice notes and bookmarks as the highlights meet them: an empty
// voice note reading pauses at, the anchors drawn again with a page's
// marks, the voice note Find Object found.  The voice notes implement it.
// UI thread only.

#include <cstdint>

namespace Highlight {

class VoiceNoteMarks {
 public:
  virtual ~VoiceNoteMarks() = default;
  virtual bool VoiceNoteIsEmpty(int16_t doc, int32_t id) = 0;
  virtual void AnnotateSounds(int16_t doc) = 0;
  virtual void AnnotateBookmarks(int16_t doc) = 0;
  virtual void SelectSound(int16_t doc, int32_t id, bool selected) = 0;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_VOICENOTEMARKS_H
