// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_WORDSPELLING_H
#define APP_FRAMEFACE_WORDSPELLING_H

// The Word Spelling dialog, for the frame's command and the word
// reference's Spell Word.  Spelling's dialogs implement it.  UI thread
// only.

namespace app {

class WordSpelling {
 public:
  virtual ~WordSpelling() = default;
  // "Word Spelling" on the active document's selected word, modal.
  virtual void ShowWordSpelling() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_WORDSPELLING_H
