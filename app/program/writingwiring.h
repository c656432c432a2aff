// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WRITINGWIRING_H
#define APP_PROGRAM_WRITINGWIRING_H

// The writing row in the program brought in step with the selection as it
// moves, and a window's text pages counted again.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/writingwindows.h"
#include "app/frame/frameports.h"
#include "app/frameface/modeactions.h"
#include "app/textedit/selectionformatting.h"

namespace mainframe {
class FrameSide;
}

namespace TextBoxModule {
class TextWindows;
}

namespace program {

class ProgramWriting final : public mainframe::WritingControls,
                             public docwindow::WindowWritingPorts,
                             public app::LanguageControl {
 public:
  // Every argument outlives this object; the frame may come and go.
  // text: the text box operations that count a window's text pages
  // (null: the count stays as it was).
  ProgramWriting(mainframe::FrameSide& side, docwindow::WritingWindows& windows,
                 TextBoxModule::SelectionFormatting& formatting,
                 TextBoxModule::TextWindows* text = nullptr)
      : side_(side), windows_(windows), formatting_(formatting), text_(text) {}

  void UpdateWritingControls(int16_t doc) override;
  // The language lists show the language at the window's caret (the
  // reading language for doc 0 or less) and the voice lists follow it.
  void UpdateLanguageControl(int16_t doc) override;
  void UpdateTextPageCount(int16_t doc) override;

 private:
  mainframe::FrameSide& side_;
  docwindow::WritingWindows& windows_;
  TextBoxModule::SelectionFormatting& formatting_;
  TextBoxModule::TextWindows* text_;
};

}  // namespace program

#endif  // APP_PROGRAM_WRITINGWIRING_H
