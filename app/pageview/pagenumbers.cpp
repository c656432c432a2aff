// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pagenumbers.h"

#include <algorithm>

#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "platform/core/errors.h"

namespace vocalonModule {
namespace {
using pageview::PageViewSite;
using pageview::PageWindow;
}  // namespace

// Works out the page and page count of a window and puts them into the frame's page controls.
// UpdatePageSelection reads both from the window, through its section for a ZNDL file and through
// its text box for a text window, and hands them to EnablePageSelection, which writes the
// captions, the page box and the status display. A window that is neither counts as page 1 of 1.
int32_t CurPageNumber(PageViewSite& site) {
  return zt::GuardValue<int32_t>("CurPageNumber", 1, [&] {
    PageWindow* w = site.ActiveWindow();
    if (!w) return 1;
    if (w->FileIsZNDLFile()) {
      const int32_t p = w->CurrentPageNumber();
      return p >= 1 && w->SectionPageCount() >= 0 ? p : 1;
    }
    if (w->IsDisplayingText()) return w->TextBoxPageNumber() + 1;
    return 1;
  });
}

void UpdatePageSelection(PageViewSite& site, PageWindow& window) {
  PageWindow* w = &window;
  int32_t page = 1, count = 1;
  zt::Guard("UpdatePageSelection", [&] {
    if (w->FileIsZNDLFile() && w->SectionPageCount() >= 0 && w->CurrentPageNumber() >= 1) {
      page = w->CurrentPageNumber();
      count = w->SectionPageCount();
      // While a file is still queued the section may hold fewer pages than the file will have, so
      // the larger count is shown.
      count = std::max(count, site.Ports().QueuedFilePageCount(w->Tag()));
    } else if (w->IsDisplayingText()) {
      if (w->TextPages() <= 0) w->SetTextPages(1);
      page = w->TextBoxPageNumber() + 1;
      count = w->TextPages();
    }
  });
  // Stands outside the guard, so the controls are still set from the starting values when reading
  // the window fails.
  EnablePageSelection(site, w, true, count, page);
}

void EnablePageSelection(PageViewSite& site, PageWindow* w, bool enable, int32_t& count,
                         int32_t page) {
  zt::Guard("EnablePageSelection", [&] {
    const int32_t offset = w ? w->PageOffset() : 0;
    // A count behind the page is raised: page 5 of 3 becomes 5 of 5.
    if (count < page) count = page;
    site.Frame().SetPageSelectionEnabled(enable);
    site.Frame().EnablePageControls(enable);
    if (enable) {
      site.Frame().SetPageCaptions(offset < 0 ? "(1)" : std::to_string(offset + 1),
                                   PageBoxText(count, offset));
      site.Frame().SetPageBoxText(PageBoxText(page, offset));
      viewerModule::UpdatePageDisplay(site, page, count, offset);
    } else {
      site.Frame().SetPageCaptions("F", "L");
      site.Frame().SetPageBoxText("");
    }
  });
}

void SetTBPageNumber(PageViewSite& site, int32_t page, int32_t offset) {
  zt::Guard("SetTBPageNumber", [&] { site.Frame().SetPageBoxText(PageBoxText(page, offset)); });
}

void ResetCommandState(PageViewSite& site) { site.Ports().ResetCommandState(); }

}  // namespace vocalonModule
