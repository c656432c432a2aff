// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_TAGVIEWS_H
#define APP_PAGEVIEW_TAGVIEWS_H

// The page view of a window named by its tag, for the neighbours that
// keep tags: each call leaves a tag with no page view alone (an empty
// answer), so its callers need not look the window up first.  UI thread
// only.

#include <cstdint>
#include <memory>

#include "app/pageview/pageviewports.h"

namespace zt::docstore {
class Page;
}

namespace pageview {

// The words start..start+length-1 selected and scrolled into sight.
void SelectAndScrollWords(PageViewSite& site, int16_t tag, int32_t start, int32_t length);
// The first selected word (from 1; 1 without a page view).
int32_t SelectionStartOf(PageViewSite& site, int16_t tag);
// The screen rectangle, twips, of the first selected word.
Rect SelectionRectOf(PageViewSite& site, int16_t tag);
// The picture's vertical scroll.
int32_t YScrollOf(PageViewSite& site, int16_t tag);
void SetYScrollOf(PageViewSite& site, int16_t tag, int32_t y);
// The page box and its neighbours show the window's page.
void UpdatePageSelectionOf(PageViewSite& site, int16_t tag);
// The page's colour layer made again from the window's colour picture
// and the page's own text picture, in the quality the settings ask (a
// picture at full resolution goes through the colour layer first); false
// when either picture is missing or the compression fails.
bool RecompressColourPage(PageViewSite& site, int16_t tag,
                          const std::shared_ptr<zt::docstore::Page>& page);

}  // namespace pageview

#endif  // APP_PAGEVIEW_TAGVIEWS_H
