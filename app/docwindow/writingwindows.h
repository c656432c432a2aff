// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WRITINGWINDOWS_H
#define APP_DOCWINDOW_WRITINGWINDOWS_H

// The document windows as the writing row sees them: the box of a window
// that shows text (a picture's window has none), its changes marked, a
// page break, the focus, and the language at its caret.  A tag with no
// such window is left alone.  UI thread only.

#include <cstdint>

#include "app/textedit/selectionformatting.h"

class frmChildDoc;

namespace docwindow {

class WindowLookup;

class WritingWindows final : public TextBoxModule::FormattingWindows {
 public:
  // lookup outlives this object.
  explicit WritingWindows(WindowLookup& lookup) : lookup_(lookup) {}
  WritingWindows(const WritingWindows&) = delete;
  WritingWindows& operator=(const WritingWindows&) = delete;

  // ---- TextBoxModule::FormattingWindows
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  void MarkComplexText(int16_t doc) override;

  // Any window, a picture's too.
  bool IsEditable(int16_t doc);
  void FocusDocumentText(int16_t doc);
  // In an editable text, at the caret.
  void InsertPageBreak(int16_t doc);
  // The language tag at a text's caret; fallback without one (or in a
  // picture's window).
  int32_t LanguageAtCaret(int16_t doc, int32_t fallback);

 private:
  frmChildDoc* TextWindow(int16_t doc);

  WindowLookup& lookup_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WRITINGWINDOWS_H
