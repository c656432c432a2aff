// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_VIEWERMODULE_H
#define APP_PAGEVIEW_VIEWERMODULE_H

// The view commands of the main frame (zoom list and steps, fits, rotate,
// guarded clipboard and print commands, Select All), tiling of master and
// sub-document windows, the navigator pane and thumbnail view, colour
// numbers and the status text.  The commands that take only the page
// view's site act on the active document window and do nothing without
// one; the others take the window's part they act on.  UI thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace PrefFileModule {
class PendingWrites;
}
namespace pageview {
class PageViewSite;
class PageWindow;
}

namespace viewerModule {

using pageview::PageViewSite;
using pageview::PageWindow;

// A colour number as 0x00BBGGRR.
uint32_t ColorNumberToRGB(int16_t number);

// The zoom boxes' lists.
const std::vector<std::string>& ImageZoomList();
const std::vector<std::string>& TextZoomList();
void BuildZoomCombos(PageViewSite& site, bool forImage);
void DisableZoomControls(PageViewSite& site);
// The zoom boxes show the window's zoom.
void UpdateZoomDisplay(PageViewSite& site, PageWindow& window);
// Zooms the active window to percent, keeping the point (in the control's
// coordinates) near the middle of the view; the percent is not limited.
void ZoomAndFocus(PageViewSite& site, int16_t percent, int32_t x, int32_t y);
// The same around a point of the page (image pixels) in an image window;
// in a text window the point is the text box's.
void ZoomAndFocusOnPagePoint(PageViewSite& site, int16_t percent, int32_t x, int32_t y);
void ZoomIn(PageViewSite& site);
void ZoomOut(PageViewSite& site);
void Zoom100(PageViewSite& site);
void ZoomToMyZoom(PageViewSite& site);
void FitToHeight(PageViewSite& site);
void FitToWidth(PageViewSite& site);
void SetFitToTextHeight(PageWindow& window);
void SetFitToTextWidth(PageWindow& window);
void ClearFitToText(PageWindow& window);
void RotatePageRight(PageViewSite& site);
void RotatePageLeft(PageViewSite& site);
void RotatePage180(PageViewSite& site);
void RotateActivePage(PageViewSite& site, int32_t angle);
void CutCommand(PageViewSite& site);
void CopyCommand(PageViewSite& site);
void PasteCommand(PageViewSite& site);
void PrintCommand(PageViewSite& site);

// The status bar's page text.
std::string PageDisplayText(int32_t page, int32_t count, int32_t offset);
void UpdatePageDisplay(PageViewSite& site, int32_t page, int32_t count, int32_t offset);

// The navigator's view rectangle (fractions of the page) and thumbnails.
void ShowThumbnailViewRect(PageViewSite& site, double left, double top, double width,
                           double height);
// The view rectangle over the shrunken picture s (twips) for the visible
// part given as fractions of the page, as left, top, width and height; the
// part is cut to the page, so the rectangle never leaves the picture.
// Nothing for a part with no size or a picture without area.
struct NavigatorRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const NavigatorRect&) const = default;
};
std::optional<NavigatorRect> NavigatorViewRect(int32_t sLeft, int32_t sTop, int32_t sWidth,
                                               int32_t sHeight, double left, double top, double width,
                                               double height);
// The shrunken picture's size in twips for a page of that many pixels:
// its longer side 1800.  Nothing for a page without pixels.
std::optional<std::pair<int32_t, int32_t>> NavigatorPictureSize(int32_t pageWidth, int32_t pageHeight);
void MoveThumbnailRect(PageViewSite& site, int32_t left, int32_t top, int32_t width,
                       int32_t height);
void SetThumbnailView(PageViewSite& site, bool on);
// Stored into pending when handed it (a settings load's writes).
void SetThumbnailSize(PageViewSite& site, int16_t code, PrefFileModule::PendingWrites* pending = nullptr);
int16_t GetThumbnailPercent(PageViewSite& site);
void ActivateNextDocument(PageViewSite& site);

// A length in inches as text in the units (1 centimetres, else inches).
std::string FormatMeasurement(double inches, int16_t units);
bool IsOnlyOpenDocument(PageViewSite& site, int16_t tag);
void UpdateShowAnnotationsMenus(PageViewSite& site, PageWindow& window);
// Esc in a document window; InterruptSearch asks a running search to stop
// and says whether one ran.
void EscapeKeyCommand(PageViewSite& site);
bool InterruptSearch(PageViewSite& site);

}  // namespace viewerModule

namespace captureModule {

using pageview::PageViewSite;
using pageview::PageWindow;

void FitToTextHeight(PageViewSite& site, PageWindow& window);
void FitToTextWidth(PageViewSite& site, PageWindow& window);
void FitToText(PageViewSite& site, bool byHeight, PageWindow& window);
void SelectAllCommand(PageViewSite& site);

// Records the master/sub relation (type 0 none, 1 a window cascaded over
// its master, 2 the master's own footnote state) and places the windows.
void TileDocs(PageViewSite& site, int16_t type, int16_t master, int16_t sub);
void EndSubDocument(PageViewSite& site, int16_t tag);
// The window of tag is closing: a master closes its result windows with
// it; the last result window of a master still open puts the master back
// where it was before the look-up tiled it.
void DocumentWindowClosing(PageViewSite& site, int16_t tag);
// Where tiling puts a sub window: slot k from 1, client area in twips.
struct Placement {
  int32_t top = 0, left = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};
Placement SubWindowPlacement(int32_t slot, int32_t clientHeight, int32_t clientWidth,
                             int32_t screenHeight);

void SetShowThumbnail(PageViewSite& site, bool show);
void ThumbScrollUp(PageViewSite& site);
void ThumbScrollDown(PageViewSite& site);
void ThumbScrollLeft(PageViewSite& site);
void ThumbScrollRight(PageViewSite& site);

void SetStatusText(PageViewSite& site, const std::string& text);
void ClearStatusText(PageViewSite& site);
void SetImageBackgroundColor(PageViewSite& site, int16_t number);
// Gives the focus back to a text window's text box.
void FocusDocumentText(PageViewSite& site, PageWindow& window);

}  // namespace captureModule

#endif  // APP_PAGEVIEW_VIEWERMODULE_H
