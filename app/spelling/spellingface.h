// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGFACE_H
#define APP_SPELLING_SPELLINGFACE_H

// What the main frame asks of spelling: its commands (the document check,
// ranked spelling, spelling a word aloud), the private dictionary editor
// the options dialog opens, the add-correction dialog the correction
// list's editor opens and the frame's unload.  Spelling's dialogs
// implement it over their check; the program hands them to the frame.
// UI thread only.

#include <cstdint>

#include "app/frameface/wordspelling.h"
#include "app/spelling/spellingsettings.h"

namespace zt::forms {
class Form;
}

namespace Spelling {

// The document check, as Esc stops it: true while one runs; stop asks it
// to end.
class RunningCheck {
 public:
  virtual ~RunningCheck() = default;
  virtual bool IsSpellCheckRunning(bool stop) = 0;
};

// "Add Correction" for the OCR correction list of the scanning language,
// as the correction list's editor opens it over itself.
class CorrectionAdd {
 public:
  virtual ~CorrectionAdd() = default;
  // Shown modally over owner; returns when it has closed.
  virtual void ShowCorrectionAdd(zt::forms::Form& owner) = 0;
};

// The private dictionary's editor comes from PrivateDictionaryEditor,
// Word Spelling from app::WordSpelling.
class FrameSpelling : public PrivateDictionaryEditor,
                      public app::WordSpelling,
                      public CorrectionAdd {
 public:
  // The interactive check of a document window, from its caret on.
  virtual void CheckDocument(int16_t doc) = 0;
  // "Ranked Spelling" over the active document, modal.
  virtual void ShowRankedSpelling() = 0;
  // The correction dialog goes and the spelling engine closes (the
  // frame's unload).
  virtual void SpellCheckTerminate() = 0;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGFACE_H
