// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_WINDOWPART_H
#define APP_PAGEVIEW_WINDOWPART_H

// The page view's part of a document window: the window as a PageWindow
// (its image controls, display flags, zoom copies, word selection, the
// master/sub relation) and the view commands the window carries out on
// itself (rotating its page, fitting it).  The window owns it from its
// making to its unloading.  UI thread only.

#include <memory>

class frmChildDoc;
namespace docwindow {
class WindowPageView;
}

namespace pageview {

class PageViewSite;
class PageWindow;

// The part of a window being made (its controls exist), over the page
// view's site.
std::unique_ptr<docwindow::WindowPageView> MakeWindowPart(frmChildDoc& window, PageViewSite& site);
// The part the window holds; null while it holds none.
PageWindow* WindowPartOf(frmChildDoc& window);

}  // namespace pageview

#endif  // APP_PAGEVIEW_WINDOWPART_H
