// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_FRAMEVIEW_H
#define APP_PAGEVIEW_FRAMEVIEW_H

// The page view as the main frame calls it: its view commands and zoom
// state over the viewer, capture and imaging procedures.  It is also the
// one zoom decision the documents ask for a page opened or turned to.

#include "app/core/settingsowners.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/statusline.h"
#include "app/highlights/highlightedwindow.h"
#include "app/pageview/pageviewface.h"

namespace PrefFileModule {
class PendingWrites;
}
namespace pageview {

class PageViewSite;
class PageWindow;

class FrameView final : public FramePageView,
                        public PageViewKeys,
                        public app::DocPageFit,
                        public app::PageViewSettings,
                        public app::HeldStatusLine,
                        public Highlight::HighlightsFrame {
 public:
  explicit FrameView(PageViewSite& site) : site_(site) {}
  void ZoomIn() override;
  void ZoomOut() override;
  void Zoom100() override;
  void ZoomToMyZoom() override;
  void ZoomAndFocus(int16_t percent) override;
  void FitToWidth() override;
  void FitToHeight() override;
  void RotatePageRight() override;
  void RotatePageLeft() override;
  void RotatePage180() override;
  void CutCommand() override;
  void CopyCommand() override;
  void PasteCommand() override;
  void SelectAllCommand() override;
  void PrintCommand() override;
  void DisableZoomControls() override;
  void SetThumbnailView(bool on) override;
  void SetThumbnailSize(int16_t code) override;
  // The settings load's: stored with the load's writes.
  void SetThumbnailSize(int16_t code, PrefFileModule::PendingWrites* pending) override;
  void SetAnchorSize(int16_t size, PrefFileModule::PendingWrites* pending) override;
  void SetShowThumbnail(bool show) override;
  bool ThumbnailPaneShown() override;
  int16_t GetZoomPercent() override;
  int32_t GetZoomFactor100() override;
  int16_t GetMyZoom() override;
  void SetZoomPercent(int16_t previous, int16_t percent) override;
  void FitToTextWidth(int16_t doc) override;
  void FitToTextHeight(int16_t doc) override;
  void ClearFitToText(int16_t doc) override;
  void ImgControlFitToCommand(int16_t doc, bool byHeight) override;
  void FitOpenedPage(int16_t doc) override;
  void UpdateThumbnail(int16_t doc) override;
  void ImgControlZoomTo(int16_t doc, int32_t percent) override;
  int32_t ImageHeight(int16_t doc) override;
  int32_t ImageWidth(int16_t doc) override;
  void FocusDocumentText(int16_t doc) override;
  bool ImageControlVisible(int16_t doc) override;
  bool ImageSelectorOn() override;
  void SetImageSelectorMode(bool on) override;
  void ImageViewChanged(int16_t doc) override;
  void ThumbScrollUp() override;
  void ThumbScrollDown() override;
  void ThumbScrollLeft() override;
  void ThumbScrollRight() override;
  int32_t ZoomedImageWidth(int16_t doc) override;
  int32_t ZoomedImageHeight(int16_t doc) override;
  void SetImageScroll(int16_t doc, int32_t x, int32_t y) override;
  // ---- the key layer's
  void ActivateNextDocument() override;
  bool InterruptSearch() override;
  void EscapeKeyCommand() override;
  bool ImageKeyDown(int16_t doc, int16_t key, int16_t flags) override;
  // The status panel, held by a long run.
  void SetStatusText(const std::string& text) override;
  // The colour of a colour number, as the highlights draw it.
  uint32_t Rgb(int16_t colourNumber) override;
  void ClearStatusText() override;
  void LockStatusText(bool locked) override;

 private:
  // The window a command names (doc 0: the active one); null for none.
  PageWindow* WindowFor(int16_t doc);

  PageViewSite& site_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_FRAMEVIEW_H
