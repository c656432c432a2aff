// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/frameview.h"

#include <cmath>
#include <optional>

#include "app/docwindow/windowstate.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"

namespace pageview {

// Any doc of 0 or less, negatives included, means the active window, and a positive one is looked
// up by its tag. The result can be null, so callers test it before they dereference it.
PageWindow* FrameView::WindowFor(int16_t doc) {
  return doc > 0 ? site_.WindowOf(doc) : site_.ActiveWindow();
}

void FrameView::ZoomIn() { viewerModule::ZoomIn(site_); }
void FrameView::ZoomOut() { viewerModule::ZoomOut(site_); }
void FrameView::Zoom100() { viewerModule::Zoom100(site_); }
void FrameView::ZoomToMyZoom() { viewerModule::ZoomToMyZoom(site_); }
// Around the point of the last right-button press, which the window's
// press handlers record.
void FrameView::ZoomAndFocus(int16_t percent) {
  // The point is copied out before the zoom starts, so the zoom works from one fixed position even
  // if the recorded press changes meanwhile.
  const docwindow::Point at = site_.Windows().lastRightPress;
  viewerModule::ZoomAndFocusOnPagePoint(site_, percent, at.x, at.y);
}
void FrameView::FitToWidth() { viewerModule::FitToWidth(site_); }
void FrameView::FitToHeight() { viewerModule::FitToHeight(site_); }
void FrameView::RotatePageRight() { viewerModule::RotatePageRight(site_); }
void FrameView::RotatePageLeft() { viewerModule::RotatePageLeft(site_); }
void FrameView::RotatePage180() { viewerModule::RotatePage180(site_); }
void FrameView::CutCommand() { viewerModule::CutCommand(site_); }
void FrameView::CopyCommand() { viewerModule::CopyCommand(site_); }
void FrameView::PasteCommand() { viewerModule::PasteCommand(site_); }
void FrameView::SelectAllCommand() { captureModule::SelectAllCommand(site_); }
void FrameView::PrintCommand() { viewerModule::PrintCommand(site_); }
void FrameView::DisableZoomControls() { viewerModule::DisableZoomControls(site_); }
void FrameView::SetThumbnailView(bool on) { viewerModule::SetThumbnailView(site_, on); }
void FrameView::SetThumbnailSize(int16_t code) { viewerModule::SetThumbnailSize(site_, code); }
void FrameView::SetThumbnailSize(int16_t code, PrefFileModule::PendingWrites* pending) {
  viewerModule::SetThumbnailSize(site_, code, pending);
}
void FrameView::SetAnchorSize(int16_t size, PrefFileModule::PendingWrites* pending) {
  Imaging::SetAnchorSize(site_, size, pending);
}
void FrameView::SetShowThumbnail(bool show) { captureModule::SetShowThumbnail(site_, show); }
bool FrameView::ThumbnailPaneShown() { return site_.Ports().State().thumbnailPaneShown; }

int16_t FrameView::GetZoomPercent() { return site_.Zoom().percent; }
int32_t FrameView::GetZoomFactor100() {
  return static_cast<int32_t>(std::nearbyint(site_.Zoom().factor * 100.0));
}
int16_t FrameView::GetMyZoom() { return app::MyZoomPercent(); }
// Records the two percentages only. The factor, which GetZoomFactor100 and FitOpenedPage read,
// keeps its value, and no window is zoomed here.
void FrameView::SetZoomPercent(int16_t previous, int16_t percent) {
  site_.Zoom().previousPercent = previous;
  site_.Zoom().percent = percent;
}

// The procedures behind this group take the window by reference, so the null test has to come
// first; a document without a window makes the call do nothing.
void FrameView::FitToTextWidth(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FitToTextWidth(site_, *w);
}
void FrameView::FitToTextHeight(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FitToTextHeight(site_, *w);
}
void FrameView::ClearFitToText(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) viewerModule::ClearFitToText(*w);
}
void FrameView::ImgControlFitToCommand(int16_t doc, bool byHeight) {
  if (PageWindow* w = WindowFor(doc)) Imaging::ImgControlFitToCommand(site_, byHeight, *w);
}
// Ends in at most one of three outcomes: the default fit, the page's restored view, or the current
// zoom factor applied again. Without a window, or with its image control hidden, the zoom stays as
// it is.
void FrameView::FitOpenedPage(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  if (!w || !Imaging::GetImageControlVisible(w->Image())) return;
  // The page was set without a zoom: this is its one decision.
  if (!site_.Zoom().keepCurrentZoom) {
    Imaging::ApplyDefaultFit(site_, app::DefaultFitCode(), true, *w);
  } else if (!Imaging::RestorePageView(site_, *w)) {
    // Reached only when the zoom is to be kept and RestorePageView returned false. The stored
    // factor goes in unchanged, with no detour through a whole percentage that would lose its
    // fraction.
    Imaging::ImgControlZoomTo(site_, site_.Zoom().factor, *w);
  }
}
// Unlike its neighbours this passes the window on untested, so Imaging::UpdateThumbnail receives
// null when there is none.
void FrameView::UpdateThumbnail(int16_t doc) { Imaging::UpdateThumbnail(site_, WindowFor(doc)); }
// Dividing by 100.0 keeps the fraction: 150 becomes 1.5 and 75 becomes 0.75, where integer
// division would give 1 and 0.
void FrameView::ImgControlZoomTo(int16_t doc, int32_t percent) {
  if (PageWindow* w = WindowFor(doc)) Imaging::ImgControlZoomTo(site_, percent / 100.0, *w);
}
// An answer of 0 also stands for no window, here and in the other size queries, so a caller must
// check before dividing by it.
int32_t FrameView::ImageHeight(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ImageHeight(w->Image()) : 0;
}
int32_t FrameView::ImageWidth(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ImageWidth(w->Image()) : 0;
}
void FrameView::FocusDocumentText(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FocusDocumentText(site_, *w);
}
bool FrameView::ImageControlVisible(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w && Imaging::GetImageControlVisible(w->Image());
}
bool FrameView::ImageSelectorOn() { return site_.Ports().State().rubberBandMode != 0; }
void FrameView::SetImageSelectorMode(bool on) { Imaging::SetImageSelectorMode(site_, on); }
// Imaging takes a tag here, not a window, so the fallback to the active document is made on the
// tag instead of through WindowFor.
void FrameView::ImageViewChanged(int16_t doc) {
  Imaging::ImageViewChanged(site_, doc > 0 ? doc : site_.Ports().ActiveDocTag());
}

void FrameView::ThumbScrollUp() { captureModule::ThumbScrollUp(site_); }
void FrameView::ThumbScrollDown() { captureModule::ThumbScrollDown(site_); }
void FrameView::ThumbScrollLeft() { captureModule::ThumbScrollLeft(site_); }
void FrameView::ThumbScrollRight() { captureModule::ThumbScrollRight(site_); }
int32_t FrameView::ZoomedImageWidth(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ZoomedImageWidth(site_, w->Image()) : 0;
}
int32_t FrameView::ZoomedImageHeight(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ZoomedImageHeight(site_, w->Image()) : 0;
}
void FrameView::SetImageScroll(int16_t doc, int32_t x, int32_t y) {
  PageWindow* w = WindowFor(doc);
  if (!w) return;
  Imaging::SetImageControlXScroll(site_, w->Image(), x);
  Imaging::SetImageControlYScroll(site_, w->Image(), y);
}

void FrameView::ActivateNextDocument() { viewerModule::ActivateNextDocument(site_); }
bool FrameView::InterruptSearch() { return viewerModule::InterruptSearch(site_); }
void FrameView::EscapeKeyCommand() { viewerModule::EscapeKeyCommand(site_); }
// Looks the tag up directly, without WindowFor's fallback, so a doc of 0 is not turned into the
// active window. With no window the key counts as not handled.
bool FrameView::ImageKeyDown(int16_t doc, int16_t key, int16_t flags) {
  PageWindow* w = site_.WindowOf(doc);
  return w && Selection::ImageKeyDown(site_, *w, key, flags);
}

void FrameView::SetStatusText(const std::string& text) { captureModule::SetStatusText(site_, text); }
uint32_t FrameView::Rgb(int16_t colourNumber) {
  return viewerModule::ColorNumberToRGB(colourNumber);
}
void FrameView::ClearStatusText() { captureModule::ClearStatusText(site_); }
// Only sets the flag; the text on show is neither changed nor cleared here.
void FrameView::LockStatusText(bool locked) { site_.Ports().State().statusTextLocked = locked; }

}  // namespace pageview
