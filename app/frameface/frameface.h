// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_FRAMEFACE_H
#define APP_FRAMEFACE_FRAMEFACE_H

// What the document windows and the views below the main frame ask of it:
// the status bar, the MDI parent of the document windows and its free
// client area.  The frame implements it; before the frame is up (and in a
// run without windows) a window shows on its own and the status text goes
// nowhere.  The windows are given it by the program.  UI thread only.

#include <cstdint>

#include "app/frameface/statusline.h"

namespace zt::forms {
class MdiForm;
}

namespace app {

// The status bar's "status" panel is its app::StatusLine.
class FrameFace : public StatusLine {
 public:
  // The frame whose children the document windows are; null before it is up.
  virtual zt::forms::MdiForm* MdiParent() = 0;
  // The free client area, twips.
  virtual int32_t ClientWidth() = 0;
  virtual int32_t ClientHeight() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_FRAMEFACE_H
