// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/boxtextlines.h"

#include "outside/richtext/textdocument.h"

namespace Reading {
namespace {

// Holds the box's selection, view and protection for one question: the
// caret moved to the place asked about scrolls the box to it.
class Kept {
 public:
  explicit Kept(ATX45Lib::TextDocument& box)
      : box_(box),
        start_(box.SelStart()),
        length_(box.SelLength()),
        scroll_(box.ScrollVert()),
        protect_(box.WriteProtect()) {
    box_.SetWriteProtect(2);
  }
  ~Kept() {
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetScrollVert(scroll_);
    box_.SetWriteProtect(protect_);
  }
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int32_t start_;
  int32_t length_;
  int32_t scroll_;
  int16_t protect_;
};

}  // namespace

BoxTextLines::BoxTextLines(ATX45Lib::TextDocument& box) : box_(box) {}

int32_t BoxTextLines::TextLength() { return box_.TextLength(); }

int32_t BoxTextLines::LineNumberAtPos(int32_t pos) {
  Kept kept(box_);
  box_.SetSelStart(pos);
  return box_.LineNumber();
}

int32_t BoxTextLines::LineStartPos(int32_t line) {
  Kept kept(box_);
  box_.SetLineNumber(line);
  return box_.SelStart();
}

double BoxTextLines::FontSizeAt(int32_t pos) {
  Kept kept(box_);
  box_.SetSelStart(pos);
  box_.SetSelLength(1);
  return box_.FontSize();
}

}  // namespace Reading
