// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_WINDOWVOICENOTES_H
#define APP_VOICENOTES_WINDOWVOICENOTES_H

// The voice notes and bookmarks as the document windows and their page
// view ask them: the selected voice note, clicks and keys on anchors, the
// anchors under a point.  The voice notes implement it; the windows are
// handed them.  UI thread only.

#include <cstdint>

namespace SoundModule {

class WindowVoiceNotes {
 public:
  virtual ~WindowVoiceNotes() = default;
  // The selected voice note (-1: none) and its choice.
  virtual int32_t SelectedVoiceNote() = 0;
  virtual void SetSelected(int32_t id) = 0;
  virtual void SelectSound(int16_t doc, int32_t id, bool selected) = 0;
  virtual void PlayOrEditSoundAnnotation(int16_t doc, int32_t id) = 0;
  // The voice note's number in the window's table; 0 or less when none.
  virtual int32_t GetSoundNumFromID(int16_t doc, int32_t id) = 0;
  virtual void SelectSoundInText(int16_t doc, int32_t id) = 0;
  // The top-left corner of a voice note's anchor on the page; false when
  // it has none.
  virtual bool SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) = 0;
  // The voice note (Ident) and the bookmark (collection index) whose
  // anchor on the page holds the point; -1 none.
  virtual int32_t SoundAtXY(int16_t doc, int32_t x, int32_t y) = 0;
  virtual int32_t BookmarkAtXY(int16_t doc, int32_t x, int32_t y) = 0;
  // The Bookmarks list opened at a clicked bookmark; the page's bookmark
  // list read again.
  virtual void OpenClickedBookmark(int16_t doc, int32_t clicked) = 0;
  virtual void ResetBookmarkCache(int16_t doc) = 0;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_WINDOWVOICENOTES_H
