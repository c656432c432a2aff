// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textformat.h"

#include "outside/richtext/atx45.h"

namespace TextBoxModule {
namespace {

// A mixed size reads as the plain-text base size, so that a spacing set
// over several sizes stays positive.
int32_t Points(int32_t fontSize) { return fontSize > 0 ? fontSize : 10; }

// A flag of the selection turned: a mixed or unset selection becomes set.
int32_t Toggled(int32_t value) { return value == ATX45Lib::kTrue ? ATX45Lib::kFalse : ATX45Lib::kTrue; }

}  // namespace

int32_t LineSpacingTwips(int mode, int32_t fontSize, int32_t twipsPerPixelY) {
  static constexpr int32_t kFactor[] = {1, 3, 5};
  if (mode < 1 || mode > 3) return 0;
  return kFactor[mode - 1] * twipsPerPixelY * Points(fontSize);
}

int LineSpacingMode(int32_t lineSpacing, int32_t fontSize, int32_t twipsPerPixelY) {
  if (lineSpacing < 0) return kSpacingMixed;
  const int32_t line = Points(fontSize) * (twipsPerPixelY > 0 ? twipsPerPixelY : 15);
  const int32_t lines = lineSpacing / line;
  if (lines < 2) return 1;
  if (lines < 4) return 2;
  return 3;
}

int32_t AlignmentCode(int32_t alignment) {
  return alignment >= kAlignLeft && alignment <= kAlignCentre ? alignment : kAlignMixed;
}

void InsertPageBreak(ATX45Lib::ATX45& box) {
  // The box's own Ctrl+Enter: it ends the paragraph and starts the next
  // on a new page, as one step of undo.
  box.SendKey(13, 2);
}

bool ChangeFont(ATX45Lib::TextDocument& box, FontChange change) {
  const int32_t size = box.FontSize();
  switch (change) {
    case FontChange::kBold: box.SetFontBold(Toggled(box.FontBold())); break;
    case FontChange::kItalic: box.SetFontItalic(Toggled(box.FontItalic())); break;
    case FontChange::kUnderline: box.SetFontUnder(box.FontUnder() == 0 ? 1 : 0); break;
    case FontChange::kSuperscript:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSubSup(box.FontSubSup() > 0 ? 0 : size);
      break;
    case FontChange::kSubscript:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSubSup(box.FontSubSup() < 0 ? 0 : -size);
      break;
    case FontChange::kLarger:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSize(size + 1);
      break;
    case FontChange::kSmaller:
      if (size == ATX45Lib::kMixed || size <= 1) return false;
      box.SetFontSize(size - 1);
      break;
  }
  return true;
}

}  // namespace TextBoxModule
