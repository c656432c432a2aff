// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_WINDOWSPELLING_H
#define APP_SPELLING_WINDOWSPELLING_H

// What a document window asks of spelling while the student works in it:
// whether the interactive check runs, and spell-as-you-type on its text
// box in use (AutoSpell answers).  UI thread only.

#include <cstdint>

namespace Spelling {

// Spell-as-you-type marking started on a document's text box in use, as a
// new document made from another (an extraction) asks.
class SpellingStart {
 public:
  virtual ~SpellingStart() = default;
  virtual void autoSpellStartDocument(int16_t doc) = 0;
};

class WindowSpelling : public SpellingStart {
 public:
  virtual bool IsSpellCheckRunning() = 0;
  // The window opened its document or turned to another page: its marks
  // are made when its text box next gets the focus.
  virtual void autoSpellQueueCheck(int16_t doc) = 0;
  virtual void WindowCaretMoved(int16_t doc) = 0;
  virtual void WindowKeyUp(int16_t doc, int keyCode) = 0;
  virtual void WindowLostFocus(int16_t doc, int32_t position) = 0;
  virtual void WindowRecheckRange(int16_t doc, int32_t first, int32_t last) = 0;
  virtual void WindowRecheckWordKeepSel(int16_t doc, int32_t position) = 0;
  // The box's change notice of a typed character, at its position.
  virtual void WindowCharacterTyped(int16_t doc, int32_t position) = 0;
};

}  // namespace Spelling

#endif  // APP_SPELLING_WINDOWSPELLING_H
