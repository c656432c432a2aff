// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_UNDERLYINGFACE_H
#define APP_UNDERLYING_UNDERLYINGFACE_H

// The underlying-text mode as the document windows meet it (the mode's
// editor, EditOCR::Editor, is it), and the edit cache as the recognition
// queue meets it (CacheOCREditsModule::EditCache).

#include <cstdint>
#include <string>

namespace underlying {

// A key released in the mode, as the keyboard layer hands it on: true
// when the editor took it (F9 to F12 step through the words).
class UnderlyingKeys {
 public:
  virtual ~UnderlyingKeys() = default;
  virtual bool EditOCRKeyPressed(int16_t key, int16_t shift) = 0;
};

// The conflict dialog of words edited before a page was recognised again,
// as the key layer meets it: its keys on their release (the key's new
// code).
class ConflictDialogKeys {
 public:
  virtual ~ConflictDialogKeys() = default;
  virtual bool ConflictDialogShowing() const = 0;
  virtual int16_t ConflictDialogKey(int16_t key) = 0;
};

class UnderlyingFace : public UnderlyingKeys {
 public:
  // ---- the document windows
  virtual bool EditOCRModeOn() = 0;
  // The window in the mode; 0 none.
  virtual int16_t EditOCRModeDoc() = 0;
  virtual void EditOCRClickedInImage(int32_t word) = 0;
  virtual void ExitEditOCRMode() = 0;
  virtual bool ResizeEditOCRDocument(int32_t x, int32_t y) = 0;
  virtual void ShowEditOCRTools(bool on) = 0;
  virtual void EditOCRTextBoxMouseUp() = 0;
  virtual void EditOCRFieldChanged() = 0;
  virtual std::string EditOCRSelectedWord() = 0;
  // ---- the documents: the window's page turns in the mode, the pending
  // edits applied first, the new page's words shown after.
  virtual void PageChanging(int16_t doc) = 0;
  virtual void PageChanged(int16_t doc) = 0;
};

// A correction of the word selected in the mode's box, as the spelling
// check writes it there.
class UnderlyingCorrection {
 public:
  virtual ~UnderlyingCorrection() = default;
  virtual void ChangeUnderlyingText(const std::string& text) = 0;
};

// The words edited on a page, kept across its new recognition.
class RecognitionEdits {
 public:
  virtual ~RecognitionEdits() = default;
  // Before the shown page of doc is recognised again, and when a page job
  // of doc has finished.
  virtual void CacheOCREdits(int16_t doc) = 0;
  virtual void UncacheOCREdits(int16_t doc) = 0;
};

}  // namespace underlying

#endif  // APP_UNDERLYING_UNDERLYINGFACE_H
