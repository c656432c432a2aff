// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWINSTALL_H
#define APP_PAGEVIEW_PAGEVIEWINSTALL_H

// The page view in the program: the document windows seen as PageWindow,
// the host over the open-documents table, the windows' neighbours and the
// thumbnails, the frame's controls, and the document window's page-view
// seam filled with the page view's procedures.  UI thread only.

#include <memory>

namespace docwindow {
class Neighbours;
class PageViewSeam;
}  // namespace docwindow
namespace ThumbnailModule {
class ViewThumbnails;
}

namespace pageview {

class FrameControls;
class PageViewHost;

// The document window's calls into the page view; it holds nothing, so
// the program can make it before the windows' neighbours.
docwindow::PageViewSeam& WindowPageViewSeam();

class ProgramPageView {
 public:
  // All three outlive this object; one at a time, the page view's
  // procedures reach them while it lives.
  ProgramPageView(const docwindow::Neighbours& windows, ThumbnailModule::ViewThumbnails& thumbnails,
                  FrameControls& frame);
  // Lets the hidden controls go; before the program's end, while the UI
  // loop still stands.
  ~ProgramPageView();
  ProgramPageView(const ProgramPageView&) = delete;
  ProgramPageView& operator=(const ProgramPageView&) = delete;

  PageViewHost& Host();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWINSTALL_H
