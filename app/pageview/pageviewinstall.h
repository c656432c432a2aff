// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWINSTALL_H
#define APP_PAGEVIEW_PAGEVIEWINSTALL_H

// The page view in the program: the document windows seen as PageWindow,
// the host over the open-documents table and the recognition pool, the
// document window's page-view seam filled with the page view's
// procedures, and the workers.  The main frame installs its FrameControls
// itself (SetFrameControls).  UI thread only.

namespace docwindow {
class PageViewSeam;
}

namespace pageview {

// Installs the host and the document window's page-view seam, and
// registers the workers.  Called once at the program's start, after the
// document windows are installed.
void InstallPageView();
// Lets the page view's hidden controls go; at the program's end, while the
// UI loop still stands.
void ReleasePageView();
// The seam object (for tests of the document window's glue).
docwindow::PageViewSeam& DocWindowPageViewSeam();

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWINSTALL_H
