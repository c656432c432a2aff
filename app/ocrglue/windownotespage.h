// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_WINDOWNOTESPAGE_H
#define APP_OCRGLUE_WINDOWNOTESPAGE_H

// What the windows' notes ask of a window's page: its recognised words,
// the reading order of a word number in the shown page's word layer, and
// the anchors of footnotes and bubble notes drawn on the window's page
// view, beside which it tiles the footnote pane.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docwindow/windownotes.h"

namespace app {
class Documents;
}
namespace pageview {
class PageViewSite;
}

namespace ocrglue {

class WindowNotesPage final : public docwindow::WindowNotes::PagePorts {
 public:
  // site and documents outlive this object.
  WindowNotesPage(pageview::PageViewSite& site, app::Documents& documents)
      : site_(site), documents_(documents) {}

  frmChildDoc* DocumentWindow(int16_t doc) override;
  std::vector<docwindow::NoteWord> PageWords(frmChildDoc& window) override;
  int32_t ReadingIndexOf(int16_t doc, int32_t wordNumber) override;
  bool DrawsAnchors(frmChildDoc& window) override;
  int32_t BubbleAnchorReach(frmChildDoc& window) override;
  app::AnnotationRef CreateAnchor(frmChildDoc& window, bool bubble, int32_t x, int32_t y,
                                  const std::string& label) override;
  app::AnnotationRef SelectAnchor(frmChildDoc& window, const app::AnnotationRef& current, bool bubble,
                                  bool selected, int32_t x, int32_t y) override;
  void TileFootnotePane(int16_t doc) override;
  void EndFootnotePane(int16_t doc) override;

 private:
  pageview::PageViewSite& site_;
  app::Documents& documents_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_WINDOWNOTESPAGE_H
