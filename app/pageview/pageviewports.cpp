// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pageviewports.h"

#include "app/core/usersettings.h"
#include "app/pageview/viewstate.h"

namespace app {

// Reads two zoom settings and turns window tags into windows for PageViewSite, asking the host
// anew on each call.
int16_t MyZoomPercent() { return Settings.MyZoomValue; }
int16_t DefaultFitCode() { return Settings.ImageDefaultFitCode; }

}  // namespace app

namespace pageview {

PageWindow* PageViewSite::WindowOf(int16_t tag) const {
  return tag >= 1 ? host_.Window(tag) : nullptr;
}

PageWindow* PageViewSite::ActiveWindow(int16_t* tag) const {
  const int16_t active = host_.ActiveDocTag();
  // Written even when the tag has no window and null is returned.
  if (tag) *tag = active;
  return WindowOf(active);
}

std::vector<OpenWindow> PageViewSite::OpenWindows() const {
  std::vector<OpenWindow> open;
  // Tags without a window are skipped, so the result can run 1, 3.
  for (int16_t t = 1; t <= host_.UpperBound(); ++t) {
    if (PageWindow* w = host_.Window(t)) open.push_back({t, w});
  }
  return open;
}

}  // namespace pageview
