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
class HighlighterButtons;
class StateFacts;
class ToolChecks;
}
namespace Highlight {
class HighlighterPen;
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

// What the image selector asks: the highlighter's pen, let go first; the
// mode state's checks of its commands and the highlighter's buttons, which
// wait while it is on.  All outlive the registry's use of them.
struct ImageSelectorParts {
  Highlight::HighlighterPen& highlighter;
  app::ToolChecks& checks;
  app::HighlighterButtons& buttons;
};

// Adds the procedures; view outlives the registry's use of it.
void AddPageViewCommands(app::CommandRegistry& commands, FramePageView& view,
                         const PageCommandDocuments& documents, const ImageSelectorParts& selector);

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGECOMMANDS_H
