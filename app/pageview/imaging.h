// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_IMAGING_H
#define APP_PAGEVIEW_IMAGING_H

// The Imaging module: the one road from the program to the page image
// controls.  Plain wrappers over single members of the control, page
// display, zoom, fit and scroll, page anchors and the view-changed
// notice.  A procedure that acts on one window takes that window's part
// (pageview::PageWindow); a null one, where taken, is a window that is no
// longer open.  A procedure that asks the host or the frame takes the page
// view's site first.  Every procedure reports its failure under its own
// report text through the one reporter and goes on; a read that fails
// gives 0, false or "".  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/pageview/pageviewports.h"

namespace zt::docstore {
class Page;
}

namespace pageview {

// The colour layer decoder: the colour picture of a page decoded over the
// black-and-white text picture; null when the stream does not decode.
class ColorLayerDecoder {
 public:
  virtual ~ColorLayerDecoder() = default;
  virtual Docuvant::PicturePtr Decode(const Docuvant::PicturePtr& textPicture,
                                      zt::docstore::Page& page) = 0;
};

}  // namespace pageview

namespace Imaging {

using pageview::AnnotationRef;
using pageview::ImageControl;
using pageview::PageViewSite;
using pageview::PageWindow;

// --- geometry, visibility, state ------------------------------------------
int32_t GetImageControlHeight(ImageControl& control);
void SetImageControlHeight(ImageControl& control, int32_t height);
int32_t GetImageControlWidth(ImageControl& control);
void SetImageControlWidth(ImageControl& control, int32_t width);
void SetImageControlTop(ImageControl& control, int32_t top);
void SetImageControlLeft(ImageControl& control, int32_t left);
void ImgControlResize(ImageControl& control, float width, float height);
bool GetImageControlVisible(ImageControl& control);
void SetImageControlVisible(PageWindow& window, bool visible);
void SetImageControlFocus(ImageControl& control);
void ClearImageControl(ImageControl& control);
void SetImageControlBackColor(ImageControl& control, uint32_t rgb);

// --- the loaded picture -----------------------------------------------------
int32_t ImageHeight(ImageControl& control);
int32_t ImageWidth(ImageControl& control);
// At the program's zoom.
int32_t ZoomedImageHeight(PageViewSite& site, ImageControl& control);
int32_t ZoomedImageWidth(PageViewSite& site, ImageControl& control);
int16_t GetPictureOriginalDPI(ImageControl& control);
void SetPictureOriginalDPI(ImageControl& control, int16_t dpi);
int16_t GetImageQuality(ImageControl& control);
void SetImageQuality(ImageControl& control, int16_t quality);
int16_t FileBitsPerPixel(ImageControl& control);
int32_t PagesInTiffFile(PageViewSite& site, const std::string& path);

// --- files and transforms ---------------------------------------------------
// page counts from 1.
void ImgControlLoadFile(ImageControl& control, const std::string& path, int16_t page);
void ImgControlSaveFile(ImageControl& control, const std::string& path);
void ImgControlRotate(ImageControl& control, int32_t angle);

// --- annotations ------------------------------------------------------------
AnnotationRef ImgControlAddRect(ImageControl& control, uint32_t colour, bool hasBorder,
                                int32_t left, int32_t top, int32_t right, int32_t bottom);
AnnotationRef ImgControlAddEllipse(ImageControl& control, uint32_t colour, int32_t left,
                                   int32_t top, int32_t right, int32_t bottom);
void SetEditAnnForeColor(const AnnotationRef& annotation, uint32_t colour);
void SetEditAnnBackColor(const AnnotationRef& annotation, uint32_t colour);
void SetEditAnnText(const AnnotationRef& annotation, const std::string& text);
std::string GetEditAnnText(const AnnotationRef& annotation);

// --- clipboard and the image-area selector ----------------------------------
bool CopyImageRect(PageViewSite& site, PageWindow& window, int32_t top, int32_t left,
                   int32_t height, int32_t width);
void CopyImageRectCommand(PageViewSite& site, PageWindow& window);
// On the active window.
void SetImageSelectorMode(PageViewSite& site, bool on);
void SetImageSelectorMode(PageViewSite& site, PageWindow& window, bool on);

// --- colour pick and rectangle fill ------------------------------------------
// The press of the colour pick: the colour under it, the confirmation,
// then the drawn rectangle filled with it.
void FinishColorPick(PageViewSite& site, PageWindow& window, int32_t x, int32_t y);
uint32_t GetPixelColor(PageWindow& window, int32_t x, int32_t y);
// Fills the drawn rectangle (cut to the picture) and stores the page;
// offers to recognise the page again when words lie under the fill.
void SetRectColor(PageViewSite& site, PageWindow& window, uint32_t colour);
// The rectangles share at least one point (edges count).
bool RectsOverlap(const pageview::Rect& first, const pageview::Rect& second);

// --- page display -----------------------------------------------------------
// Shows a page of an image file (page from 1) in the window.
bool ImgControlOpenTiffFile(PageViewSite& site, const std::string& path, bool applyDefaultFit,
                            PageWindow& window, bool warn, int16_t page, bool isBitmap);
bool ImgControlOpenFileCommand(PageViewSite& site, ImageControl& control, const std::string& path);
bool BkgdImgControlOpenFileCommand(PageViewSite& site, const std::string& path);
bool PrintImgControlOpenFileCommand(PageViewSite& site, PageWindow* window,
                                    const std::string& path);
// The page's text picture into the print twin or the scratch control.
bool PrintImgControlLoadCPCPicture(PageViewSite& site, PageWindow* window,
                                   zt::docstore::Page& page);
bool BkgdImgControlLoadCPCPicture(PageViewSite& site, zt::docstore::Page& page);
// The colour page into the print twin; false without a picture to print.
bool PrintImgControlLoadCompressedColorPicture(PageViewSite& site, PageWindow* window,
                                               zt::docstore::Page& page);
// Shows the page's text picture in the window (the black-and-white page).
bool LeadOpenCPCPicture(PageViewSite& site, PageWindow* window, zt::docstore::Page& page,
                        bool applyDefaultFit);
// Shows the page's colour picture over its text picture.  A colour stream
// that does not decode leaves the black-and-white page at 300 dpi and the
// window marked as not showing colour.
void ImgControlLoadCompressedColorPicture(PageViewSite& site, PageWindow* window,
                                          zt::docstore::Page& page, bool applyDefaultFit);
// Decodes the colour layer of page into target from the text picture in
// source; false (after the message) when it does not decode, and then
// target holds the black-and-white picture at 300 dpi.
bool HuevaneDecompressImage(PageViewSite& site, ImageControl& target, ImageControl& source,
                            zt::docstore::Page& page);
void RotatePageImage(PageViewSite& site, PageWindow& window, int32_t angle);
void RotatePageImageQuiet(PageViewSite& site, PageWindow& window, int32_t angle);
// The zoom after a load into the screen control.
void ApplyZoomDecision(PageViewSite& site, PageWindow& window, bool applyDefaultFit);

// --- zoom, fit, scroll ------------------------------------------------------
int16_t GetScreenDPI(PageViewSite& site);
double GetZoomScale(PageViewSite& site);
void ApplyControlZoom(PageViewSite& site, PageWindow& window, double factor);
// The program's zoom, and the window's (null: none) with its control.
void ImgControlSetZoom(PageViewSite& site, PageWindow* window, double factor);
// The zoom commands' zoom, limited to 25 %..2000 % with a message.
void ImgControlZoomTo(PageViewSite& site, double factor, PageWindow& window);
void ImgControlFitToCommand(PageViewSite& site, bool byHeight, PageWindow& window);
void ApplyDefaultFit(PageViewSite& site, int16_t code, bool textFitAllowed, PageWindow& window);
bool RestorePageView(PageViewSite& site, PageWindow& window);
int32_t GetVisibleImageHeight(PageViewSite& site, ImageControl& control);
int32_t GetVisibleImageWidth(PageViewSite& site, ImageControl& control);
// The scroll position in image units at the program's zoom.
int32_t GetImageControlXScroll(PageViewSite& site, ImageControl& control);
int32_t GetImageControlYScroll(PageViewSite& site, ImageControl& control);
void SetImageControlXScroll(PageViewSite& site, ImageControl& control, int32_t x);
void SetImageControlYScroll(PageViewSite& site, ImageControl& control, int32_t y);
void ScrollImageToX(PageViewSite& site, PageWindow& window, int32_t x);
void ScrollImageToY(PageViewSite& site, PageWindow& window, int32_t y);
void ScrollPageLeft(PageViewSite& site, int32_t overlap);
void ScrollPageRight(PageViewSite& site, int32_t overlap);
void ScrollPageUp(PageViewSite& site, int32_t overlap);
void ScrollPageDown(PageViewSite& site, int32_t overlap);
// After a zoom, a page change or a reset of the window's view: the open
// footnote selected again, the image-area selector left (and with it a
// zone or header/footer adjustment under way), the selection's commands
// brought up to date.  NoNote: nothing while a footnote is selected.
void ImageViewChanged(PageViewSite& site, int16_t tag);
void ImageViewChangedNoNote(PageViewSite& site, int16_t tag);

// --- anchors ----------------------------------------------------------------
// Anchor kinds.
inline constexpr int16_t kAnchorFootnote = 5;
inline constexpr int16_t kAnchorSound = 7;
inline constexpr int16_t kAnchorBookmark = 8;
inline constexpr int16_t kAnchorBubble = 11;
int16_t GetAnchorSize(PageViewSite& site);
// Stored into pending when handed it (a settings load's writes).
void SetAnchorSize(PageViewSite& site, int16_t size, PrefFileModule::PendingWrites* pending = nullptr);
// A size the user chose: stored, and the note, voice-note and bookmark
// markers of every open window made again at it (each marker is made at
// the size in force).
void ApplyAnchorSize(PageViewSite& site, int16_t size);
int16_t GetFootnoteAnchorDimension(PageViewSite& site, PageWindow* window);
// The anchor's rectangle for a reference point (the centre of a large
// anchor, the top-left corner of a small one).
pageview::Rect AnchorRect(PageViewSite& site, int32_t x, int32_t y, int16_t d);
// An anchor of a kind on the window's page, sized for the page shown.
AnnotationRef ImgControlCreateAnchor(PageViewSite& site, PageWindow& window, int16_t kind,
                                     int32_t x, int32_t y, const std::string& text);
void ImgControlDeleteAnchor(ImageControl& control, const AnnotationRef& annotation);
// The reference point of a footnote or bubble-note anchor whose word lies
// at (x, y): up and left by the margins (8 across, 12 down; twice that for
// large footnote anchors), kept inside the picture.
void FootnoteAnchorPoint(PageViewSite& site, ImageControl& control, bool bubble, int32_t& x,
                         int32_t& y);
// A footnote or bubble-note anchor drawn again, selected (red) or not, as
// ImgControlSelectAnchor does: the current anchor (may be null) goes, a new
// label with its text is made at the anchor word's place (x, y) and
// returned for the caller to file in its note list.
AnnotationRef ImgControlSelectAnchor(PageViewSite& site, PageWindow& window,
                                     const AnnotationRef& current, bool bubble, bool selected,
                                     int32_t x, int32_t y);

// --- colour -----------------------------------------------------------------
bool PageContainsColorInfo(zt::docstore::Page& page);
// The page's colour is shown (or printed) at 300 dpi: never for a JPEG
// layer (always 150 dpi); else the View setting "HighResColor" (or
// "HighResColorPrint"), and without one, a machine of more than 60 MB.
// False when the page cannot be read.
bool UseHighResColor(PrefFileModule::PrefFiles& prefs, zt::docstore::Page& page, bool forPrinting);
// The window's page is shown with colour at 150 dpi: coordinates of the
// recognised page are twice the shown ones.
bool ShowsHalfResolution(PageWindow& window);

// --- the navigator picture ---------------------------------------------------
// The navigator shows the window's page, or the placeholder when that is
// no page image (null: no window).  Nothing while the pane is hidden.
void UpdateThumbnail(PageViewSite& site, PageWindow& window);
void UpdateThumbnail(PageViewSite& site, PageWindow* window);
void NoThumbnail(PageViewSite& site);
// The picture averaged down to width x height pixels (each pixel the mean
// of the source pixels it covers); empty for an empty picture or size.
zt::gdi::Bitmap ShrinkPicture(const zt::gdi::Bitmap& picture, int width, int height);

}  // namespace Imaging

// The two hooks of the typed-over text overlay; it is never switched on,
// so they do nothing.
namespace TypeReplaceModule {
void LoadReplacerPage(int16_t tag);
void RedrawReplacer(int16_t tag);
}  // namespace TypeReplaceModule


#endif  // APP_PAGEVIEW_IMAGING_H
