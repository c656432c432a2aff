// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWFACE_H
#define APP_PAGEVIEW_PAGEVIEWFACE_H

// What the main frame asks of the page view: the view commands on the
// active window, the zoom state its boxes show, fits and zoom of one
// window (doc 0: the active one).  Implemented by the page view; the frame
// is given it by the program.  UI thread only.

#include <cstdint>

#include "app/frameface/magnifierswitch.h"

namespace pageview {

class FramePageView {
 public:
  virtual ~FramePageView() = default;

  // --- commands on the active window (viewerModule) -------------------------
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void Zoom100() = 0;
  virtual void ZoomToMyZoom() = 0;
  // The percent around the last right-button point.
  virtual void ZoomAndFocus(int16_t percent) = 0;
  virtual void FitToWidth() = 0;
  virtual void FitToHeight() = 0;
  virtual void RotatePageRight() = 0;
  virtual void RotatePageLeft() = 0;
  virtual void RotatePage180() = 0;
  virtual void CutCommand() = 0;
  virtual void CopyCommand() = 0;
  virtual void PasteCommand() = 0;
  virtual void SelectAllCommand() = 0;
  virtual void PrintCommand() = 0;
  virtual void DisableZoomControls() = 0;
  virtual void SetThumbnailView(bool on) = 0;
  // Code 1-6 of the thumbnail size menu.
  virtual void SetThumbnailSize(int16_t code) = 0;
  // The page-thumbnail pane of the frame: shown or hidden (the command's
  // check mark and the setting follow), and whether it is shown.
  virtual void SetShowThumbnail(bool show) = 0;
  virtual bool ThumbnailPaneShown() = 0;

  // --- the zoom state the boxes show ----------------------------------------
  virtual int16_t GetZoomPercent() = 0;
  virtual int32_t GetZoomFactor100() = 0;
  virtual int16_t GetMyZoom() = 0;
  // The text zoom percent, keeping the previous one.
  virtual void SetZoomPercent(int16_t previous, int16_t percent) = 0;

  // --- one window -------------------------------------------------------------
  virtual void FitToTextWidth(int16_t doc) = 0;
  virtual void FitToTextHeight(int16_t doc) = 0;
  virtual void ClearFitToText(int16_t doc) = 0;
  virtual void ImgControlFitToCommand(int16_t doc, bool byHeight) = 0;
  // A page just opened or turned to, its picture set without a zoom and its
  // words in: its one zoom decision, the page's saved view, else the
  // default fit with the fits to the text allowed (the zoom in force while
  // the zoom is kept).
  virtual void FitOpenedPage(int16_t doc) = 0;
  // percent as the zoom boxes give it (100: the picture's own size).
  virtual void ImgControlZoomTo(int16_t doc, int32_t percent) = 0;
  // The loaded picture's size in pixels; 0 without one.
  virtual int32_t ImageHeight(int16_t doc) = 0;
  virtual int32_t ImageWidth(int16_t doc) = 0;
  // Gives the focus back to a text window's text box.
  virtual void FocusDocumentText(int16_t doc) = 0;

  // --- the image-area selector ------------------------------------------------
  virtual bool ImageControlVisible(int16_t doc) = 0;
  // On while a rubber band selects an area of the page.
  virtual bool ImageSelectorOn() = 0;
  virtual void SetImageSelectorMode(bool on) = 0;
  // Ends the window's transient image-view states, the selector with them.
  virtual void ImageViewChanged(int16_t doc) = 0;

  // --- the navigator pane -----------------------------------------------------
  // One visible height or width up, down, left or right on the active page.
  virtual void ThumbScrollUp() = 0;
  virtual void ThumbScrollDown() = 0;
  virtual void ThumbScrollLeft() = 0;
  virtual void ThumbScrollRight() = 0;
  // The zoomed page's size and the view's scroll position, zoomed pixels.
  virtual int32_t ZoomedImageWidth(int16_t doc) = 0;
  virtual int32_t ZoomedImageHeight(int16_t doc) = 0;
  virtual void SetImageScroll(int16_t doc, int32_t x, int32_t y) = 0;
};

// What the frame's key layer asks of the page view.
class PageViewKeys {
 public:
  virtual ~PageViewKeys() = default;
  // Ctrl+Tab: the next document window comes up.
  virtual void ActivateNextDocument() = 0;
  // Esc: a running search asked to stop (whether one ran), and Esc in a
  // document window once the highlighter is let go (a footnote closes,
  // editing the underlying text ends).
  virtual bool InterruptSearch() = 0;
  virtual void EscapeKeyCommand() = 0;
  // The page image's keys (selection by the keyboard) in the window of
  // doc; true when the key was taken (it goes no further).
  virtual bool ImageKeyDown(int16_t doc, int16_t key, int16_t flags) = 0;
};

// The spoken-word magnifier window, loaded and shown or unloaded.
class FrameMagnifier : public app::MagnifierSwitch {
 public:
  // The main window came back from being minimised: the window, when
  // loaded, stands on top again.
  virtual void BringToTop() = 0;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_PAGEVIEWFACE_H
