// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WRITINGWINDOWS_H
#define APP_DOCWINDOW_WRITINGWINDOWS_H

// The document windows as the writing row and speak-as-you-type see them:
// the box of a window that shows text (a picture's window has none), its
// changes marked, a page break, the focus, and the language at its caret
// or at a position.  A tag with no such window is left alone.  UI thread
// only.

#include <cstdint>

#include "app/textedit/selectionformatting.h"
#include "app/textedit/speaktyping.h"

class frmChildDoc;

namespace docwindow {

class WindowLookup;

class WritingWindows final : public TextBoxModule::FormattingWindows,
                             public TextBoxModule::WritingTargets,
                             public SpeakTyping::TypingLanguages {
 public:
  // lookup outlives this object.
  explicit WritingWindows(WindowLookup& lookup) : lookup_(lookup) {}
  WritingWindows(const WritingWindows&) = delete;
  WritingWindows& operator=(const WritingWindows&) = delete;

  // ---- TextBoxModule::FormattingWindows
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  void MarkComplexText(int16_t doc) override;

  // ---- TextBoxModule::WritingTargets: any window, a picture's too; the
  // page break in an editable text, at the caret.
  bool IsEditable(int16_t doc) override;
  void FocusDocumentText(int16_t doc) override;
  void InsertPageBreak(int16_t doc) override;
  // ---- SpeakTyping::TypingLanguages (and the writing row's language):
  // the language tag at a text's caret, or at a position; fallback
  // without one (or in a picture's window).
  int32_t LanguageAtCaret(int16_t doc, int32_t fallback) override;
  int32_t LanguageAt(int16_t doc, int32_t position, int32_t fallback) override;

 private:
  frmChildDoc* TextWindow(int16_t doc);

  WindowLookup& lookup_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WRITINGWINDOWS_H
