// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_BOXTEXTLINES_H
#define APP_READING_TEXT_BOXTEXTLINES_H

// The finders' visual lines over a rich-text box's text document.  Each
// question moves the box's caret with the box write-protected for it, and
// puts back the selection, the vertical scroll and the protection it
// found.

#include <cstdint>

#include "app/reading/text/readingtext.h"

namespace ATX45Lib {
class TextDocument;
}

namespace Reading {

class BoxTextLines : public TextLines {
 public:
  explicit BoxTextLines(ATX45Lib::TextDocument& box);
  int32_t TextLength() override;
  int32_t LineNumberAtPos(int32_t pos) override;
  int32_t LineStartPos(int32_t line) override;
  double FontSizeAt(int32_t pos) override;

 private:
  ATX45Lib::TextDocument& box_;
};

}  // namespace Reading

#endif  // APP_READING_TEXT_BOXTEXTLINES_H
