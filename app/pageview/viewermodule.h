// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_VIEWERMODULE_H
#define APP_PAGEVIEW_VIEWERMODULE_H

// The view commands of the main frame (zoom list and steps, fits, rotate,
// guarded clipboard and print commands, Select All), tiling of master and
// sub-document windows, the navigator pane and thumbnail view, colour
// numbers and the status text.  The commands without arguments act on the
// active document window and do nothing without one; the others take the
// window's part they act on.  UI thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace pageview {
class PageWindow;
}

namespace viewerModule {

using pageview::PageWindow;

// A colour number as 0x00BBGGRR.
uint32_t ColorNumberToRGB(int16_t number);

// The zoom boxes' lists.
const std::vector<std::string>& ImageZoomList();
const std::vector<std::string>& TextZoomList();
void BuildZoomCombos(bool forImage);
void DisableZoomControls();
// The zoom boxes show the window's zoom.
void UpdateZoomDisplay(PageWindow& window);
// Zooms the active window to percent, keeping the point (in the control's
// coordinates) near the middle of the view; the percent is not limited.
void ZoomAndFocus(int16_t percent, int32_t x, int32_t y);
// The same around a point of the page (image pixels) in an image window;
// in a text window the point is the text box's.
void ZoomAndFocusOnPagePoint(int16_t percent, int32_t x, int32_t y);
void ZoomIn();
void ZoomOut();
void Zoom100();
void ZoomToMyZoom();
void FitToHeight();
void FitToWidth();
void SetFitToTextHeight(PageWindow& window);
void SetFitToTextWidth(PageWindow& window);
void ClearFitToText(PageWindow& window);
void RotatePageRight();
void RotatePageLeft();
void RotatePage180();
void RotateActivePage(int32_t angle);
void CutCommand();
void CopyCommand();
void PasteCommand();
void PrintCommand();

// The status bar's page text.
std::string PageDisplayText(int32_t page, int32_t count, int32_t offset);
void UpdatePageDisplay(int32_t page, int32_t count, int32_t offset);

// The navigator's view rectangle (fractions of the page) and thumbnails.
void ShowThumbnailViewRect(double left, double top, double width, double height);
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
void MoveThumbnailRect(int32_t left, int32_t top, int32_t width, int32_t height);
void SetThumbnailView(bool on);
void SetThumbnailSize(int16_t code);
int16_t GetThumbnailPercent();
void ActivateNextDocument();

// A length in inches as text in the units (1 centimetres, else inches).
std::string FormatMeasurement(double inches, int16_t units);
bool IsOnlyOpenDocument(int16_t tag);
void UpdateShowAnnotationsMenus(PageWindow& window);
// Esc in a document window; InterruptSearch asks a running search to stop
// and says whether one ran.
void EscapeKeyCommand();
bool InterruptSearch();

}  // namespace viewerModule

namespace captureModule {

using pageview::PageWindow;

void FitToTextHeight(PageWindow& window);
void FitToTextWidth(PageWindow& window);
void FitToText(bool byHeight, PageWindow& window);
void SelectAllCommand();

// Records the master/sub relation (type 0 none, 1 a window cascaded over
// its master, 2 the master's own footnote state) and places the windows.
void TileDocs(int16_t type, int16_t master, int16_t sub);
void EndSubDocument(int16_t tag);
// Where tiling puts a sub window: slot k from 1, client area in twips.
struct Placement {
  int32_t top = 0, left = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};
Placement SubWindowPlacement(int32_t slot, int32_t clientHeight, int32_t clientWidth,
                             int32_t screenHeight);

void SetShowThumbnail(bool show);
void ThumbScrollUp();
void ThumbScrollDown();
void ThumbScrollLeft();
void ThumbScrollRight();

void SetStatusText(const std::string& text);
void ClearStatusText();
bool IsMouseHourglass();
void SetImageBackgroundColor(int16_t number);
// Gives the focus back to a text window's text box.
void FocusDocumentText(PageWindow& window);

}  // namespace captureModule

#endif  // APP_PAGEVIEW_VIEWERMODULE_H
