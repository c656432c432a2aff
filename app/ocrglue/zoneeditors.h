// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_ZONEEDITORS_H
#define APP_OCRGLUE_ZONEEDITORS_H

// The zone editor, the header/footer editor and the image fill over the
// document windows: the editors' ports over the windows, their pages'
// recognition and tags, the page queue and the frame; the editors' face
// for the windows, the queue, the word layer and reading; the frame's
// zone commands.  The windows are reached only once the whole program is
// made.

#include <memory>

#include "app/zones/framezones.h"
#include "app/zones/zonesface.h"

namespace app {
class Documents;
class FrameFace;
class SpeechPorts;
}
namespace docwindow {
class DocWindowPorts;
class WindowLookup;
}  // namespace docwindow
namespace pageview {
class PageViewSite;
}

namespace ocrglue {

class ProgramOcr;

class ZoneEditors final : public zones::ZonesFace, public zones::FrameZones {
 public:
  // All outlive this object; documents: the open-documents table whose
  // pages the editors work on; lookup finds the windows the editors' pages
  // are named by; site: the page view's; speech: the windows' spoken
  // feedback.
  ZoneEditors(app::Documents& documents, const docwindow::DocWindowPorts& windows,
              docwindow::WindowLookup& lookup, app::FrameFace& frame, pageview::PageViewSite& site,
              ProgramOcr& ocr, app::SpeechPorts& speech);
  ~ZoneEditors() override;
  ZoneEditors(const ZoneEditors&) = delete;
  ZoneEditors& operator=(const ZoneEditors&) = delete;

  // ---- zones::ZonesFace
  int16_t ZoneEditorDocTag() override;
  int16_t HFEditorDocTag() override;
  bool ZoneSelected() override;
  bool ZonesChangedOnPage(int16_t doc) override;
  bool HFSelected() override;
  void ZoneEditorQuit() override;
  void HFEditorQuit() override;
  void ZoneAdjustFinish() override;
  void HFAdjustFinish() override;
  void ZoneAdjustCancel() override;
  void HFAdjustCancel() override;
  void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) override;
  void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) override;
  bool ZoneKeyCapHandler(int16_t key, int16_t shift) override;
  bool HFKeyCapHandler(int16_t key, int16_t shift) override;
  bool PageChanging(int16_t doc, int32_t toPage) override;
  void PageChanged(int16_t doc) override;
  void ClearPageZones(int16_t doc) override;
  void PutZones(int16_t doc, zt::ocr::OcrPage& page) override;
  void ZoneEditorCleanup() override;
  void PageRecognitionSettled(int16_t doc) override;
  int16_t FirstMinorRegion(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override;
  void LoadHeaderFooters(int16_t doc) override;
  bool RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // ---- the frame's commands
  void ZoneEditorToggle() override;
  void ZoneShowHelp() override;
  void ZoneRestoreAll() override;
  void ZoneDelete() override;
  void ZoneDeleteAll() override;
  void ZoneProps() override;
  void ZoneNew() override;
  void ZoneAdjustStart() override;
  void HFEditorToggle() override;
  void HFShowHelp() override;
  void HFNew() override;
  void HFAdjustStart() override;
  void HFApplyAll() override;
  void HFDelete() override;
  void HFDeleteAll() override;
  // The image fill: the selected rectangle filled with a colour of the
  // palette; the next press on the page picks the colour.
  void ImageFill(int16_t doc, int32_t colourIndex) override;
  void ImageFillPick(int16_t doc) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_ZONEEDITORS_H
