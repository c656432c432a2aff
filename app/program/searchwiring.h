// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_SEARCHWIRING_H
#define APP_PROGRAM_SEARCHWIRING_H

// What Replace asks of the program: the frame's find bar, there only
// while the frame is, and the document windows.  The find bar's finds and
// the find and replace dialog are ocrglue::WindowSearch's.  UI thread
// only.

#include <cstdint>

#include "app/textedit/searchcommands.h"

namespace docwindow {
class FrameDocuments;
}
namespace mainframe {
class FrameSide;
}

namespace program {

class ProgramSearchCommands final : public TextBoxModule::SearchCommandPorts {
 public:
  // Both outlive this object.
  ProgramSearchCommands(mainframe::FrameSide& side, docwindow::FrameDocuments& documents)
      : side_(side), documents_(documents) {}
  bool FindBarVisible() override;
  void HideFindBar() override;
  int16_t ActiveDocTag() override;
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override;

 private:
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& documents_;
};

}  // namespace program

#endif  // APP_PROGRAM_SEARCHWIRING_H
