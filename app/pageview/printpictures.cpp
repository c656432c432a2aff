// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/printpictures.h"

#include <algorithm>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/highlights/documenthighlights.h"
#include "app/pageview/imaging.h"
#include "app/pageview/windowpart.h"

namespace pageview {

// Gives printing its access to document windows: each call that takes a document tag resolves it
// through the lookup, and the two loaders pass the window's part on to the imaging procedures that
// fill its print control. A tag without a window makes both loaders return false. Highlight boxes
// come by tag from the highlights service, and the colour test reads the page alone.
Printing::PrintWindow* WindowPrintPictures::Window(int16_t doc) { return lookup_.WindowOfTag(doc); }

bool WindowPrintPictures::LoadColourPicture(int16_t doc, zt::docstore::Page& page) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && Imaging::PrintImgControlLoadCompressedColorPicture(site_, WindowPartOf(*w), page);
}

bool WindowPrintPictures::LoadPictureFile(int16_t doc, const std::string& path) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && Imaging::PrintImgControlOpenFileCommand(site_, WindowPartOf(*w), path);
}

std::vector<Printing::PrintHighlight> WindowPrintPictures::HighlightBoxes(
    int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  const std::vector<Highlight::PrintedBox> boxes = highlights_.PrintedHighlightBoxes(doc, page);
  // Sized beforehand, because transform writes into existing elements; no boxes gives an empty
  // list.
  std::vector<Printing::PrintHighlight> out(boxes.size());
  std::transform(boxes.begin(), boxes.end(), out.begin(), [](const Highlight::PrintedBox& b) {
    return Printing::PrintHighlight{{b.left, b.top, b.right, b.bottom}, b.rgb, b.circle};
  });
  return out;
}

bool WindowPrintPictures::PageContainsColour(zt::docstore::Page& page) {
  return Imaging::PageContainsColorInfo(page);
}

}  // namespace pageview
