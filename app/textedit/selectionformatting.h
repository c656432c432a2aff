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

class SelectionFormatting {
 public:
  // windows outlives this object.
  explicit SelectionFormatting(FormattingWindows& windows) : windows_(windows) {}

  void ApplyFontName(int16_t doc, const std::string& name);
  void ApplyFontSize(int16_t doc, int32_t points);
  void ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline);
  // An alignment code out of 0..2 or a spacing mode out of 1..3 changes
  // nothing.
  void ApplyAlignment(int16_t doc, int32_t alignment);
  void ApplyLineSpacing(int16_t doc, int mode, int32_t twipsPerPixelY);
  // False when the window shows no text.
  bool Read(int16_t doc, int32_t twipsPerPixelY, SelectionFormat& format);

 private:
  template <typename F>
  bool Change(int16_t doc, F&& change);

  FormattingWindows& windows_;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_SELECTIONFORMATTING_H
