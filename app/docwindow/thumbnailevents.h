// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_THUMBNAILEVENTS_H
#define APP_DOCWINDOW_THUMBNAILEVENTS_H

// What the page thumbnail control tells its window, each with a page
// number of the window's section: a page chosen (double-clicked), a page
// selected, a page's deletion asked.  UI thread.

#include <cstdint>

namespace docwindow {

class ThumbnailEvents {
 public:
  virtual ~ThumbnailEvents() = default;
  virtual void ThumbnailPageChosen(int32_t page) = 0;
  virtual void ThumbnailPageSelected(int32_t page) = 0;
  virtual void ThumbnailPageDeletionAsked(int32_t page) = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_THUMBNAILEVENTS_H
