// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/tagviews.h"

#include <algorithm>

#include "app/core/usersettings.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/selection.h"
#include "controls/pageimage/picture.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/page.h"

namespace pageview {

// The selection keeps the word numbers the page view stores.
void SelectAndScrollWords(PageViewSite& site, int16_t tag, int32_t start, int32_t length) {
  if (PageWindow* w = site.WindowOf(tag))
    Selection::SetImageSelectionAndScroll(site, *w, static_cast<int16_t>(start),
                                          static_cast<int16_t>(length));
}

// A stored start word below 1 reads as 1, the same answer as for a tag with no page view, so
// callers can use the result as a 1-based word number without checking it.
int32_t SelectionStartOf(PageViewSite& site, int16_t tag) {
  PageWindow* w = site.WindowOf(tag);
  return w ? std::max(1, w->View().gSelectStartWord) : 1;
}

Rect SelectionRectOf(PageViewSite& site, int16_t tag) {
  PageWindow* w = site.WindowOf(tag);
  return w ? Selection::getImageSelectionRect(site, *w) : Rect{};
}

// The answer 0 stands both for a picture scrolled to its top and for a tag with no page view;
// callers can't tell them apart.
int32_t YScrollOf(PageViewSite& site, int16_t tag) {
  PageWindow* w = site.WindowOf(tag);
  return w ? Imaging::GetImageControlYScroll(site, w->Image()) : 0;
}

void SetYScrollOf(PageViewSite& site, int16_t tag, int32_t y) {
  if (PageWindow* w = site.WindowOf(tag)) Imaging::SetImageControlYScroll(site, w->Image(), y);
}

void UpdatePageSelectionOf(PageViewSite& site, int16_t tag) {
  if (PageWindow* w = site.WindowOf(tag)) vocalonModule::UpdatePageSelection(site, *w);
}

// Borrows the site's background image control to load the page's stored text picture, then
// compresses it together with the window's colour picture. The page's colour stream is written
// only after compression succeeds, so every false return leaves the stored layer as it was.
bool RecompressColourPage(PageViewSite& site, int16_t tag,
                          const std::shared_ptr<zt::docstore::Page>& page) {
  PageWindow* w = site.WindowOf(tag);
  ImageControl* bg = site.Ports().BackgroundImageControl();
  if (!w || !bg || !page) return false;
  bg->Clear();
  if (!Imaging::BkgdImgControlLoadCPCPicture(site, *page)) return false;
  const Docuvant::PicturePtr text = bg->Picture();
  const Docuvant::PicturePtr colour = w->Image().Picture();
  if (!text || !colour) return false;
  // Pictures of 300 dpi and up are reprocessed first; one shown at 150 dpi goes into the
  // compression as it is.
  const zt::colorlayer::Huevane huevane;
  const zt::gdi::Bitmap picture = w->Image().PictureOriginalDPI() > 299
                                      ? huevane.ReprocessImage(colour->Bitmap())
                                      : colour->Bitmap();
  // Setting 1 gives quality 90; every other value gives 75.
  const int16_t q = app::Settings.ColorImageQuality;
  int32_t quality = q == 1 ? 90 : 75;
  std::string stream;
  const bool ok = huevane.CompressImage(text->Bitmap(), picture, stream, quality);
  // Emptied only now, because CompressImage reads the text bitmap taken from this control, and
  // before the result is tested, so a failed compression leaves it empty too.
  bg->Clear();
  if (!ok) return false;
  page->ColorInfoStream()->Write(stream);
  return true;
}

}  // namespace pageview
