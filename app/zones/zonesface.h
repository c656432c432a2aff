// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_ZONESFACE_H
#define APP_ZONES_ZONESFACE_H

// The zone and header/footer editors as the rest of the program asks
// them: the document windows (their mode, mouse and keys), the page
// queue (a page recognised again with its zones), the word layer (where
// the secondary text begins) and reading (the words inside headers and
// footers).

#include <cstdint>
#include <memory>

namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class OcrPage;
}

namespace zones {

// The editors' own keys, as the keyboard layer offers them before the
// window sees them: modifier bits 1 Shift, 2 Ctrl, 4 Alt; true when the
// editor took the key.
class EditorKeys {
 public:
  virtual ~EditorKeys() = default;
  virtual bool ZoneKeyCapHandler(int16_t key, int16_t shift) = 0;
  virtual bool HFKeyCapHandler(int16_t key, int16_t shift) = 0;
};

class ZonesFace : public EditorKeys {
 public:

  // ---- the document windows
  virtual int16_t ZoneEditorDocTag() = 0;
  virtual int16_t HFEditorDocTag() = 0;
  virtual bool ZoneSelected() = 0;
  virtual bool ZonesChangedOnPage(int16_t doc) = 0;
  virtual bool HFSelected() = 0;
  virtual void ZoneEditorQuit() = 0;
  virtual void HFEditorQuit() = 0;
  virtual void ZoneAdjustFinish() = 0;
  virtual void HFAdjustFinish() = 0;
  // ---- the page view: its view was reset under an adjustment
  virtual void ZoneAdjustCancel() = 0;
  virtual void HFAdjustCancel() = 0;
  virtual void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) = 0;
  virtual void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) = 0;
  // Before the window turns its page to toPage: false keeps the page (the
  // user cancelled, or the page is recognised again first: the page
  // change follows once that recognition is settled).
  virtual bool PageChanging(int16_t doc, int32_t toPage) = 0;
  // After it turned: the mode enters the new page.
  virtual void PageChanged(int16_t doc) = 0;
  // Before the window rotates or recognises its page again.
  virtual void ClearPageZones(int16_t doc) = 0;

  // ---- the page queue
  // The zone table into the template of the OCR page about to be
  // recognised, then the mode ends without storing anything else.
  virtual void PutZones(int16_t doc, zt::ocr::OcrPage& page) = 0;
  virtual void ZoneEditorCleanup() = 0;
  // A page job of doc has finished and its words are settled with the
  // user's edits: a page change put off for it is made now, and the zone
  // editor comes on again on the page turned to.
  virtual void PageRecognitionSettled(int16_t doc) = 0;

  // ---- the word layer and reading
  virtual int16_t FirstMinorRegion(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // Reads the shown page's header and footer marks of the document; then
  // whether a word's rectangle (full-resolution pixels) lies inside one.
  virtual void LoadHeaderFooters(int16_t doc) = 0;
  virtual bool RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};

}  // namespace zones

#endif  // APP_ZONES_ZONESFACE_H
