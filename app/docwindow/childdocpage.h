// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_CHILDDOCPAGE_H
#define APP_DOCWINDOW_CHILDDOCPAGE_H

// The page view of a document window: the page image control's picture
// size, scroll positions and visible size, the rubber band drawn on the
// page, the pointers, the mouse capture and the voice-note anchors moved
// on the page.  It is what the page image's event handlers ask
// (PageImagePorts); what they ask of the window as a whole (its tag, its
// editing state, its dirty marking, its menu) it hands on to the window.
// The window makes one and owns it.  UI thread only.

#include <cstdint>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/pageimageevents.h"
#include "app/voicenotes/voicenotewindow.h"

class frmChildDoc;
namespace Docuvant {
class CDocuvantCtrl;
}

namespace docwindow {

class DocWindowPorts;

class ChildDocPage final : public PageImagePorts, public SoundModule::VoiceNotePage {
 public:
  ChildDocPage(frmChildDoc& window, const DocWindowPorts& ports) : w_(window), n_(ports) {}
  ChildDocPage(const ChildDocPage&) = delete;
  ChildDocPage& operator=(const ChildDocPage&) = delete;

  // A rectangle of the page picture (page pixels) where the page image
  // shows it now, in screen twips; false when the page is not shown.
  bool PageRectOnScreen(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  // The drawn rectangle leaves the page; the page tools are idle again.
  void DeleteRubberBand();
  // The control's objects went with its page: the band is no longer on it.
  void ForgetRubberBand() { rubberBand_.reset(); }
  // Draws the page's word selection or caret, scrolled as scrollType asks.
  void HighlightImageSelection(int16_t scrollType) override;

  // ---- PageImagePorts
  int16_t DocTag() const override;
  bool IsEditable() const override;
  bool NoteAnchorsShown() const override;
  bool Displaying150DPIColor() const override;
  bool TextBox2Visible() const override;
  double ZoomFactor() const override;
  double PictureScale() const override;
  int32_t ImageWidth() const override;
  int32_t ImageHeight() const override;
  int32_t XScroll() const override;
  int32_t YScroll() const override;
  int32_t MaxXScroll() const override;
  int32_t MaxYScroll() const override;
  int32_t VisibleWidth() const override;
  int32_t VisibleHeight() const override;
  void ScrollImageToX(int32_t position) override;
  void ScrollImageToY(int32_t position) override;
  void DrawRubberBand(const Rect& rect) override;
  bool HasRubberBand() const override { return rubberBand_ != nullptr; }
  void TakeFocus() override;
  void CaptureMouse(bool on) override;
  void SetPointerOnAll(int16_t pointer) override;
  void RestorePointers() override { SetPointerOnAll(0); }
  void SetWindowPointer(int16_t pointer) override;
  void ImageControlActivated() override;
  void BecomeActiveWindow() override;
  void MarkDirty() override;
  void EnableDragScrollTimer(bool on) override;
  void MoveSoundAnchor(int32_t ident, const Rect& rect) override;
  void UnloadSelf() override;
  void RightButtonPopup() override;
  void CheckThumbnailDisplay() override;

 private:
  Docuvant::CDocuvantCtrl& Image() const;

  frmChildDoc& w_;
  const DocWindowPorts& n_;
  // The rubber band annotation on the page image; null while none is drawn.
  app::AnnotationRef rubberBand_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_CHILDDOCPAGE_H
