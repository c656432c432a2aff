// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textformat.h"

#include "outside/richtext/atx45.h"

namespace TextBoxModule {
namespace {

// A mixed size reads as the plain-text base size, so that a spacing set
// over several sizes stays positive.
int32_t Points(int32_t fontSize) { return fontSize > 0 ? fontSize : 10; }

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

}  // namespace TextBoxModule
