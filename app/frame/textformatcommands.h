// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TEXTFORMATCOMMANDS_H
#define APP_FRAME_TEXTFORMATCOMMANDS_H

// The writing row's paragraph formats of text documents: alignment and
// line spacing.  Both copies of the alignment and spacing lists and the
// menu checks always show the last value chosen or the selection's; while
// the program sets the lists (app::ComboUpdateDepth above 0) nothing
// reaches the text.  The Edit menu's formats and page break are the text
// editor's commands (app/textedit/paragraphcommands.h), which show their
// value here.

#include <cstdint>

namespace mainframe {

class frmMDI;

// 0 left, 1 right, 2 centre; anything else shows the blank entry and
// checks Left.
void SetTextAlignmentUI(frmMDI& frame, int32_t alignment);
// 1 single, 2 double, 3 triple, 4 the blank entry (checks Single).
void ShowLineSpacingUI(frmMDI& frame, int mode);
// Shown, then applied to the active text document's selection; values
// out of range do nothing.
void ChangeTextAlignment(frmMDI& frame, int32_t alignment);
void ChangeLineSpacing(frmMDI& frame, int mode);

// The blank entry of a writing list: the lists show the active
// selection's formats again (nothing while the program sets them).
void ShowSelectionFormats(frmMDI& frame);

// The lists' choices (index into the list; the blank entry shows the
// selection's formats again).
void ComboTextAlignmentClicked(frmMDI& frame, int index);
void ComboLineSpacingClicked(frmMDI& frame, int index);

// The lists' entries, in order; the last is the blank entry.
inline constexpr const char* kAlignmentEntries[] = {"Left Aligned", "Right Aligned", "Center Aligned", ""};
inline constexpr const char* kSpacingEntries[] = {"Single Spaced", "Double Spaced", "Triple Spaced", ""};

}  // namespace mainframe

#endif  // APP_FRAME_TEXTFORMATCOMMANDS_H
