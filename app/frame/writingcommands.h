// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_WRITINGCOMMANDS_H
#define APP_FRAME_WRITINGCOMMANDS_H

// The writing row of the combo bars: the font and size lists and the
// bold, italic and underline buttons apply to the selection of the active
// text document and become the stored writing format; the row shows the
// format of the selection as it moves.

#include <cstdint>
#include <string>

#include "app/frame/frameports.h"
#include "app/frameface/modeactions.h"

namespace zt::forms {
class ToolBar;
}

namespace docwindow {
class WritingWindows;
}
namespace TextBoxModule {
class SelectionFormatting;
}

namespace mainframe {

class FrameSide;

class frmMDI;

void ComboWritingFontClicked(frmMDI& frame, int index);
void ComboWritingFontSizeClicked(frmMDI& frame, int index);
// The style buttons of the clicked toolbar, as the click left them.
void tlbWritingFontStyleClicked(frmMDI& frame, zt::forms::ToolBar& toolbar);
// Both style toolbars show these states.
void UpdateWritingFontStyleUI(frmMDI& frame, bool bold, bool italic, bool underline);
// Both copies of the row show the selection's format (under the update
// depth, so no click procedure runs); a mixed value shows the blank entry.
void ShowWritingFormat(frmMDI& frame, const WritingFormat& format);
// The same of a font alone, and its style (the stored writing font).
void ShowWritingFont(frmMDI& frame, const std::string& name, int32_t size, bool bold, bool italic,
                     bool underline);

// The row brought in step with a window's selection as it moves: its
// format, then the language at its caret (the reading language for doc 0
// or less), which the voice lists follow.  Nothing while no frame shows.
class WritingRow final : public TextBoxModule::WritingControls, public app::LanguageControl {
 public:
  // All outlive this object; the frame may come and go.
  WritingRow(FrameSide& side, docwindow::WritingWindows& windows,
             TextBoxModule::SelectionFormatting& formatting)
      : side_(side), windows_(windows), formatting_(formatting) {}
  void UpdateWritingControls(int16_t doc) override;
  void UpdateLanguageControl(int16_t doc) override;

 private:
  FrameSide& side_;
  docwindow::WritingWindows& windows_;
  TextBoxModule::SelectionFormatting& formatting_;
};

}  // namespace mainframe

#endif  // APP_FRAME_WRITINGCOMMANDS_H
