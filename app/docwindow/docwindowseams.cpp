// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/docwindowseams.h"

#include "app/docwindow/windowstate.h"

namespace docwindow {

// Supplies a window's thumbnail control and holds the one window state the program shares, built
// on first use.
std::unique_ptr<ThumbnailControl> Neighbours::MakeThumbnailControl(zt::forms::Form& form,
                                                                   const std::string& name) const {
  if (seams_.thumbnails) {
    // A null from the factory falls through to the do-nothing base control.
    if (auto made = seams_.thumbnails(form, name)) return made;
  }
  return std::make_unique<ThumbnailControl>();
}

WindowState& ProgramWindowState() {
  static WindowState state;
  return state;
}

// Assigns in place, so references already handed out stay valid and see the fresh values.
void ResetProgramWindowState() { ProgramWindowState() = WindowState{}; }

}  // namespace docwindow
