// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/frameview.h"

#include <cmath>

#include "app/docwindow/windowstate.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"

namespace pageview {

PageWindow* FrameView::WindowFor(int16_t doc) { return doc > 0 ? WindowOf(doc) : ActiveWindow(); }

void FrameView::ZoomIn() { viewerModule::ZoomIn(); }
void FrameView::ZoomOut() { viewerModule::ZoomOut(); }
void FrameView::Zoom100() { viewerModule::Zoom100(); }
void FrameView::ZoomToMyZoom() { viewerModule::ZoomToMyZoom(); }
// Around the point of the last right-button press, which the window's
// press handlers record.
void FrameView::ZoomAndFocus(int16_t percent) {
  const docwindow::Point at = docwindow::ProgramWindowState().lastRightPress;
  viewerModule::ZoomAndFocusOnPagePoint(percent, at.x, at.y);
}
void FrameView::FitToWidth() { viewerModule::FitToWidth(); }
void FrameView::FitToHeight() { viewerModule::FitToHeight(); }
void FrameView::RotatePageRight() { viewerModule::RotatePageRight(); }
void FrameView::RotatePageLeft() { viewerModule::RotatePageLeft(); }
void FrameView::RotatePage180() { viewerModule::RotatePage180(); }
void FrameView::CutCommand() { viewerModule::CutCommand(); }
void FrameView::CopyCommand() { viewerModule::CopyCommand(); }
void FrameView::PasteCommand() { viewerModule::PasteCommand(); }
void FrameView::SelectAllCommand() { captureModule::SelectAllCommand(); }
void FrameView::PrintCommand() { viewerModule::PrintCommand(); }
void FrameView::DisableZoomControls() { viewerModule::DisableZoomControls(); }
void FrameView::SetThumbnailView(bool on) { viewerModule::SetThumbnailView(on); }
void FrameView::SetThumbnailSize(int16_t code) { viewerModule::SetThumbnailSize(code); }
void FrameView::SetShowThumbnail(bool show) { captureModule::SetShowThumbnail(show); }
bool FrameView::ThumbnailPaneShown() { return pageview::Host().State().thumbnailPaneShown; }

int16_t FrameView::GetZoomPercent() { return app::ZoomState().percent; }
int32_t FrameView::GetZoomFactor100() {
  return static_cast<int32_t>(std::nearbyint(app::ZoomState().factor * 100.0));
}
int16_t FrameView::GetMyZoom() { return app::MyZoomPercent(); }
void FrameView::SetZoomPercent(int16_t previous, int16_t percent) {
  app::ZoomState().previousPercent = previous;
  app::ZoomState().percent = percent;
}

void FrameView::FitToTextWidth(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FitToTextWidth(*w);
}
void FrameView::FitToTextHeight(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FitToTextHeight(*w);
}
void FrameView::ClearFitToText(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) viewerModule::ClearFitToText(*w);
}
void FrameView::ImgControlFitToCommand(int16_t doc, bool byHeight) {
  if (PageWindow* w = WindowFor(doc)) Imaging::ImgControlFitToCommand(byHeight, *w);
}
void FrameView::ImgControlZoomTo(int16_t doc, int32_t percent) {
  if (PageWindow* w = WindowFor(doc)) Imaging::ImgControlZoomTo(percent / 100.0, *w);
}
int32_t FrameView::ImageHeight(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ImageHeight(w->Image()) : 0;
}
int32_t FrameView::ImageWidth(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ImageWidth(w->Image()) : 0;
}
void FrameView::FocusDocumentText(int16_t doc) {
  if (PageWindow* w = WindowFor(doc)) captureModule::FocusDocumentText(*w);
}
bool FrameView::ImageControlVisible(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w && Imaging::GetImageControlVisible(w->Image());
}
bool FrameView::ImageSelectorOn() { return pageview::Host().State().rubberBandMode != 0; }
void FrameView::SetImageSelectorMode(bool on) { Imaging::SetImageSelectorMode(on); }
void FrameView::ImageViewChanged(int16_t doc) {
  Imaging::ImageViewChanged(doc > 0 ? doc : Host().ActiveDocTag());
}

void FrameView::ThumbScrollUp() { captureModule::ThumbScrollUp(); }
void FrameView::ThumbScrollDown() { captureModule::ThumbScrollDown(); }
void FrameView::ThumbScrollLeft() { captureModule::ThumbScrollLeft(); }
void FrameView::ThumbScrollRight() { captureModule::ThumbScrollRight(); }
int32_t FrameView::ZoomedImageWidth(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ZoomedImageWidth(w->Image()) : 0;
}
int32_t FrameView::ZoomedImageHeight(int16_t doc) {
  PageWindow* w = WindowFor(doc);
  return w ? Imaging::ZoomedImageHeight(w->Image()) : 0;
}
void FrameView::SetImageScroll(int16_t doc, int32_t x, int32_t y) {
  PageWindow* w = WindowFor(doc);
  if (!w) return;
  Imaging::SetImageControlXScroll(w->Image(), x);
  Imaging::SetImageControlYScroll(w->Image(), y);
}

}  // namespace pageview
