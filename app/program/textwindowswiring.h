// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TEXTWINDOWSWIRING_H
#define APP_PROGRAM_TEXTWINDOWSWIRING_H

// The text box operations over the program's document windows: selection,
// the screen rectangle of a range, locks, text pages and the pointer, with
// the main window's place, pointer and page controls from the frame.  UI
// thread only.

#include <memory>

namespace app {
class Documents;
}
namespace docwindow {
struct WindowState;
}
namespace pageview {
class FrameControls;
}
namespace TextBoxModule {
class TextWindows;
}

namespace program {

class ProgramTextWindows {
 public:
  // The open-documents table, frame and the program's window state
  // outlive this object; the frame is asked only once the program is made.
  ProgramTextWindows(app::Documents& docs, pageview::FrameControls& frame,
                     docwindow::WindowState& windowState);
  ~ProgramTextWindows();
  ProgramTextWindows(const ProgramTextWindows&) = delete;
  ProgramTextWindows& operator=(const ProgramTextWindows&) = delete;

  TextBoxModule::TextWindows& Windows();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_TEXTWINDOWSWIRING_H
