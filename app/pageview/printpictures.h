// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PRINTPICTURES_H
#define APP_PAGEVIEW_PRINTPICTURES_H

// The document windows' pages as printing loads them: a window by its tag,
// a page's picture put into the window's print control, whether a page
// carries colour, and the highlight boxes of a page in its picture's
// pixels.  A tag with no window loads nothing.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docprops/documentprinting.h"

namespace docwindow {
class WindowLookup;
}
namespace Highlight {
class DocumentHighlights;
}

namespace pageview {

class PageViewSite;

class WindowPrintPictures final : public Printing::PrintPictures {
 public:
  // All outlive this object; lookup finds the window a tag names.
  WindowPrintPictures(PageViewSite& site, docwindow::WindowLookup& lookup,
                      Highlight::DocumentHighlights& highlights)
      : site_(site), lookup_(lookup), highlights_(highlights) {}

  Printing::PrintWindow* Window(int16_t doc) override;
  bool LoadColourPicture(int16_t doc, zt::docstore::Page& page) override;
  bool LoadPictureFile(int16_t doc, const std::string& path) override;
  std::vector<Printing::PrintHighlight> HighlightBoxes(
      int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override;
  bool PageContainsColour(zt::docstore::Page& page) override;

 private:
  PageViewSite& site_;
  docwindow::WindowLookup& lookup_;
  Highlight::DocumentHighlights& highlights_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PRINTPICTURES_H
