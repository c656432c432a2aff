// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_SELECTIONFORMATTING_H
#define APP_TEXTEDIT_SELECTIONFORMATTING_H

// The writing row's font, size, style, alignment and spacing applied to
// the selection of a text window's box, each as the program's own write
// and one step of undo, and the selection's format read back for the row.
// A paragraph format changes the text's formatting as a whole.  UI thread
// only.

#include <cstdint>
#include <string>

#include "app/textedit/paragraphcommands.h"

namespace ATX45Lib {
class TextDocument;
}

namespace TextBoxModule {

// The text windows the row works in.
class FormattingWindows {
 public:
  virtual ~FormattingWindows() = default;
  // The box of a window that shows text; null for none.
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  // The document no longer keeps its text in a plain form.
  virtual void MarkComplexText(int16_t doc) = 0;
};

// The windows as the row's choices ask them, with the page break at the
// caret.
class WritingTargets : public PageBreaks {
 public:
  // Editing enabled, not read-only, no help or dictionary window.
  virtual bool IsEditable(int16_t doc) = 0;
  virtual void FocusDocumentText(int16_t doc) = 0;
};

// The row's font choices applied to a window's selection, with the
// paragraph formats.
class SelectionWriting : public ParagraphWriting {
 public:
  virtual void ApplyFontName(int16_t doc, const std::string& name) = 0;
  virtual void ApplyFontSize(int16_t doc, int32_t points) = 0;
  virtual void ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) = 0;
};

// The writing row brought in step with a window's selection: its format
// and language.
class WritingControls {
 public:
  virtual ~WritingControls() = default;
  virtual void UpdateWritingControls(int16_t doc) = 0;
};

// The format of a selection as the row shows it; an empty name or a size
// of 0 holds more than one value.
struct SelectionFormat {
  std::string fontName;
  int32_t fontSize = 0;
  bool bold = false, italic = false, underline = false;
  // The alignment code (kAlignMixed for mixed) and the spacing mode.
  int32_t alignment = 0;
  int lineSpacing = 1;
};

class SelectionFormatting final : public SelectionWriting {
 public:
  // The screen's twips per pixel, asked at each spacing set or read.
  using TwipsPerPixel = int (*)();

  // windows outlives this object.
  SelectionFormatting(FormattingWindows& windows, TwipsPerPixel twipsPerPixelY)
      : windows_(windows), twipsPerPixelY_(twipsPerPixelY) {}

  void ApplyFontName(int16_t doc, const std::string& name) override;
  void ApplyFontSize(int16_t doc, int32_t points) override;
  void ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) override;
  // An alignment code out of 0..2 or a spacing mode out of 1..3 changes
  // nothing.
  void ApplyAlignment(int16_t doc, int32_t alignment) override;
  void ApplyLineSpacing(int16_t doc, int mode) override;
  // False when the window shows no text.
  bool Read(int16_t doc, SelectionFormat& format);

 private:
  template <typename F>
  bool Change(int16_t doc, F&& change);

  FormattingWindows& windows_;
  TwipsPerPixel twipsPerPixelY_;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_SELECTIONFORMATTING_H
