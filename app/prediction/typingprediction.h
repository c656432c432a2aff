// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_TYPINGPREDICTION_H
#define APP_PREDICTION_TYPINGPREDICTION_H

// Word prediction as a document window's typing asks it, while
// WordPredictionOn(): the text box's keys, characters and caret, those of
// a page's sticky or text note (as a NoteBox), the prediction window's
// boxes emptied by a press on the page, the switch off when a window
// closes, and Esc's stop of a training.  WordPrediction implements it and
// is handed to the windows.  UI thread only.

#include <cstdint>

namespace WPModule {

class NoteBox;

class TypingPrediction {
 public:
  virtual ~TypingPrediction() = default;
  virtual bool WordPredictionOn() const = 0;
  // The window's boxes from first on are emptied.
  virtual void WPClearDialog(int16_t first) = 0;
  // True when word prediction took the key.
  virtual bool WPKeyDown(int keyCode, int shift) = 0;
  // May set the character to 0, which drops it.
  virtual void WPKeyPressed(int& character) = 0;
  virtual void WPCaretMoved() = 0;
  // A document window closed.
  virtual void TurnOffWordPrediction() = 0;
  // Esc: true when a training ran and is now asked to stop.
  virtual bool WPInterruptTraining() = 0;
  // The same in a note: its key (true when taken), its character after
  // it was inserted, its focus or selection change.
  virtual bool WPNoteKeyDown(int keyCode, int shift, NoteBox* note) = 0;
  virtual void WPNoteKeyPressed(int& character, NoteBox* note) = 0;
  virtual void WPNoteCaretMoved(NoteBox* note) = 0;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_TYPINGPREDICTION_H
