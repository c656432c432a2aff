// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TEXTFORMAT_H
#define APP_TEXTEDIT_TEXTFORMAT_H

// The paragraph formats of the writing row as numbers of the rich-text
// box: line spacing set as a multiple (1, 3 or 5) of the font size and
// read back on the same scale, and alignment codes.

#include <cstdint>

namespace ATX45Lib {
class ATX45;
class TextDocument;
}

namespace TextBoxModule {

// Alignment codes of the box and of the alignment lists.
inline constexpr int32_t kAlignLeft = 0;
inline constexpr int32_t kAlignRight = 1;
inline constexpr int32_t kAlignCentre = 2;
inline constexpr int32_t kAlignMixed = 3;

// Spacing modes: 1 single, 2 double, 3 triple; 4 shows mixed spacing.
inline constexpr int kSpacingMixed = 4;

// The box's LineSpacing for a mode at a font size (points, kMixed counts
// as 10) with the screen's twips per pixel; 0 for a mode out of 1..3.
int32_t LineSpacingTwips(int mode, int32_t fontSize, int32_t twipsPerPixelY);
// The mode a LineSpacing shows: below 2 font heights single, below 4
// double, else triple; a negative (mixed) spacing kSpacingMixed.
int LineSpacingMode(int32_t lineSpacing, int32_t fontSize, int32_t twipsPerPixelY);
// The alignment lists' code of the box's Alignment: kAlignMixed for
// anything but left, right and centre.
int32_t AlignmentCode(int32_t alignment);

// The page break at the caret of a text box shown in a window, as
// Ctrl+Enter puts it; nothing when the box is read-only.  One step of undo.
void InsertPageBreak(ATX45Lib::ATX45& box);

// The format keys' changes to the selection of a text box.
enum class FontChange { kBold, kItalic, kUnderline, kSuperscript, kSubscript, kLarger, kSmaller };
// Bold, italic and underline turn (a mixed bold or italic becomes set, a
// mixed underline plain); super- and subscript turn at the font's size;
// the size steps by one point and stays at least 1.  False when nothing
// changed: the sized changes of a selection of mixed sizes, or smaller at
// 1 point.
bool ChangeFont(ATX45Lib::TextDocument& box, FontChange change);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_TEXTFORMAT_H
