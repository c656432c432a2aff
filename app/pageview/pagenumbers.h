// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGENUMBERS_H
#define APP_PAGEVIEW_PAGENUMBERS_H

// The main frame's page controls kept in step with the active window: the
// first and last page buttons, the spin buttons, the page boxes and the
// page text of the status bar.  A page p is shown as p + the document's
// page number offset, or as "(p)" when that is 0 or less (front matter).
// UI thread only.

#include <cstdint>
#include <string>

#include "app/common/pagetext.h"

namespace pageview {
class PageViewSite;
class PageWindow;
}

namespace vocalonModule {

using pageview::PageViewSite;

int32_t CurPageNumber(PageViewSite& site);
void UpdatePageSelection(PageViewSite& site, pageview::PageWindow& window);
// count may be raised to page; the caller sees the raised count.  A null
// window shows its pages without an offset.
void EnablePageSelection(PageViewSite& site, pageview::PageWindow* window, bool enable,
                         int32_t& count, int32_t page);
void SetTBPageNumber(PageViewSite& site, int32_t page, int32_t offset);
// Runs the command-state reset once while the main window loads.
void ResetCommandState(PageViewSite& site);

}  // namespace vocalonModule

#endif  // APP_PAGEVIEW_PAGENUMBERS_H
