// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_MAGNIFIERWIRING_H
#define APP_PROGRAM_MAGNIFIERWIRING_H

// The spoken-word magnifier in the program: its window over the active
// document window's page and words, which answers the frame, reading
// aloud and the document windows itself, and the frame's command that
// loads and unloads it.  UI thread only.

#include <memory>

#include "app/pageview/frmhighlightdisplay.h"

namespace app {
class CommandRegistry;
}
namespace mainframe {
class FrameSide;
}
namespace pageview {
class PageViewSite;
class WindowMagnifierSource;
}

namespace program {

// What the window is made over: the frame's preparing of the page and
// its window, and the active document window's page and words.
struct MagnifierParts {
  MagnifierParts(pageview::PageViewSite& site, mainframe::FrameSide& side);
  ~MagnifierParts();
  MagnifierParts(const MagnifierParts&) = delete;
  MagnifierParts& operator=(const MagnifierParts&) = delete;
  struct Impl;
  std::unique_ptr<Impl> parts;
};

class ProgramMagnifier final : private MagnifierParts, public pageview::MagnifierWindow {
 public:
  // The magnifier reads the page view's windows through its site; side
  // is the frame's (its preparing of the page for the command, and its
  // window).  Both outlive this object.
  ProgramMagnifier(pageview::PageViewSite& site, mainframe::FrameSide& side);
  ~ProgramMagnifier() override;

  // Adds the magnifier's command to the program's registry.
  void AddCommands(app::CommandRegistry& commands);
};

}  // namespace program

#endif  // APP_PROGRAM_MAGNIFIERWIRING_H
