// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGECOMMANDS_H
#define APP_PAGEVIEW_PAGECOMMANDS_H

// The page view's commands in the program's command registry: the View
// menu's fits, zooms and rotations, the page's zoom pop-up, the page
// thumbnail and the thumbnail view with its sizes, Cut, Copy, Paste and
// Print, the document window's clipboard pop-up with Select All, and the
// Edit menu's image selector.  They are thin: speak a confirmation and
// call the page view.

#include <cstdint>

#include "app/frameface/commandids.h"

namespace app {
class CommandRegistry;
class StateFacts;
}
namespace docwindow {
class FrameDocuments;
}

namespace pageview {

class FramePageView;

// What the commands ask of the document windows: the active one and its
// zoom, and the mode state's facts of what a window shows.  Both outlive
// the registry's use of them.
struct PageCommandDocuments {
  docwindow::FrameDocuments& windows;
  app::StateFacts& facts;
};

// What the image selector asks of the frame and the mode state.
class PageCommandFrame {
 public:
  virtual ~PageCommandFrame() = default;
  // Whether the frame's highlighter is on; letting it go over the window.
  virtual bool HighlighterOn() = 0;
  virtual void CancelHighlighter(int16_t doc) = 0;
  virtual void CheckTool(app::CommandId id, bool checked) = 0;
  virtual void EnableHighlighterButtons(bool enabled) = 0;
};

// Adds the procedures; view and frame outlive the registry's use of them.
void AddPageViewCommands(app::CommandRegistry& commands, FramePageView& view,
                         const PageCommandDocuments& documents, PageCommandFrame& frame);

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGECOMMANDS_H
