// Zandrel Tessaly - GPL-3.0-or-later
// The page view of a document window (ChildDocPage): what the page
// image's handlers ask of the page image control.

#include <algorithm>
#include <vector>

#include "app/docwindow/childdocpage.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/windowstate.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace docwindow {

// Answers what the page image's handlers ask by reading the image control and turning its
// out-parameters into plain results, while questions about the window as a whole go straight on to
// the window. The control is reached through the window's private part, so that part must exist
// before these calls are made. The state kept here is the rubber band: the first DrawRubberBand
// makes its annotation, later calls move it, and DeleteRubberBand removes it and sets the page
// tools idle. Both scroll setters refresh the thumbnail display after the move.
Docuvant::CDocuvantCtrl& ChildDocPage::Image() const { return *w_.d_->image; }

// The four arguments are input and output at once, and stay as they were when the answer is false.
// Page pixels become client pixels, then twips, then screen positions: at 15 twips per pixel a
// client left of 10 is 150 when it reaches ToScreen.
bool ChildDocPage::PageRectOnScreen(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  zt::forms::HostedControl* view = Image().Window();
  if (!view || !w_.IsDisplayingPicture()) return false;
  const zt::gdi::Rect r = Image().ImageToClient({left, top, right, bottom});
  const int tx = zt::forms::Runtime::TwipsPerPixelX(), ty = zt::forms::Runtime::TwipsPerPixelY();
  left = r.left * tx, top = r.top * ty, right = r.right * tx, bottom = r.bottom * ty;
  view->ToScreen(left, top);
  view->ToScreen(right, bottom);
  return true;
}

bool ChildDocPage::Displaying150DPIColor() const { return w_.Model() && w_.Model()->bDisplaying150DPIColor; }

int32_t ChildDocPage::ImageWidth() const {
  int32_t w = 0;
  Image().get_width(w);
  return w;
}
int32_t ChildDocPage::ImageHeight() const {
  int32_t h = 0;
  Image().get_height(h);
  return h;
}
int32_t ChildDocPage::XScroll() const {
  int32_t p = 0;
  Image().get_HorizontalScrollPos(p);
  return p;
}
int32_t ChildDocPage::YScroll() const {
  int32_t p = 0;
  Image().get_VerticalScrollPos(p);
  return p;
}
int32_t ChildDocPage::MaxXScroll() const {
  int32_t m = 0;
  Image().get_MaxXScroll(m);
  return m;
}
int32_t ChildDocPage::MaxYScroll() const {
  int32_t m = 0;
  Image().get_MaxYScroll(m);
  return m;
}
// The control's own percentage wins, so 150 gives 1.5. Zero or less means it has none to offer,
// and the window's zoom factor stands in.
double ChildDocPage::PictureScale() const {
  const int32_t percent = Image().PictureScalePercent();
  return percent > 0 ? percent / 100.0 : w_.DocZoomFactor;
}

// Zero while the control has no window, so callers must not divide by it unchecked.
int32_t ChildDocPage::VisibleWidth() const {
  return Image().Window() ? Image().Window()->ClientWidth() : 0;
}
int32_t ChildDocPage::VisibleHeight() const {
  return Image().Window() ? Image().Window()->ClientHeight() : 0;
}
// A negative position is raised to 0; the far end is not limited here. The thumbnail display is
// refreshed after the move because it reads the scroll position back from the control.
void ChildDocPage::ScrollImageToX(int32_t position) {
  Image().put_HorizontalScrollPos(std::max(0, position));
  w_.CheckThumbnailDisplay();
}
void ChildDocPage::ScrollImageToY(int32_t position) {
  Image().put_VerticalScrollPos(std::max(0, position));
  w_.CheckThumbnailDisplay();
}

void ChildDocPage::DrawRubberBand(const Rect& r) {
  if (!rubberBand_) {
    Docuvant::AnnotationPtr made;
    // A failed creation leaves rubberBand_ null, so the next draw tries again.
    if (Image().CreateRectangleAnnotation(made) < 0 || !made) return;
    rubberBand_ = made;
    rubberBand_->Show(1);
  }
  rubberBand_->Move(r.left, r.top, r.right, r.bottom);
}

void ChildDocPage::DeleteRubberBand() {
  if (rubberBand_) {
    // The member is emptied before the control deletes the annotation, so HasRubberBand already
    // answers false during the deletion and the fill update.
    Docuvant::AnnotationPtr band = std::move(rubberBand_);
    rubberBand_.reset();
    Image().DeleteAnnotation(band);
    // The fills have no rectangle left to paint.
    zt::Guard("DeleteRubberBand", [&] { n_.Modes().SetImageFillUI(); });
  }
  // Done whether or not there was a band, and after the guarded step, so a failing fill update
  // cannot leave a tool active.
  n_.State().imageInteractionState = kInteractionIdle;
}

void ChildDocPage::CaptureMouse(bool on) {
  if (zt::forms::HostedControl* w = Image().Window()) {
    if (on)
      w->SetCapture();
    else
      w->ReleaseCapture();
  }
}

void ChildDocPage::SetPointerOnAll(int16_t pointer) {
  Image().put_MousePointer(pointer);
  w_.Text().SetBoxesPointer(pointer);
}
void ChildDocPage::SetWindowPointer(int16_t pointer) { Image().put_MousePointer(pointer); }

void ChildDocPage::BecomeActiveWindow() {
  if (w_.Visible()) w_.Activate();
}

void ChildDocPage::ImageControlActivated() {
  zt::Guard("ImageControlActivated", [&] {
    app::ComboEntryHasFocus = false;
    // This has to come before SetIsPicture, after which the window no longer counts as displaying
    // text and the reading selections would stay.
    if (w_.IsDisplayingText()) n_.ReadingAloud().ClearReadingSelections();
    w_.SetIsPicture();
    n_.ReadingAloud().ResetReadingString(true);
    n_.Modes().UpdateEditCommands(w_.DocTag());
    // A tag of 0 means that editor has no document. The selection is drawn when neither editor is
    // open and no note is being placed.
    if (n_.Ocr().ZoneEditorDocTag() == 0 && n_.Ocr().HFEditorDocTag() == 0 &&
        n_.Notes().NotePlacementKind() == 0)
      w_.d_->pageEvents.HighlightImageSelection(0);
  });
}

void ChildDocPage::EnableDragScrollTimer(bool on) { w_.d_->soundScrollTimer->SetEnabled(on); }

void ChildDocPage::MoveSoundAnchor(int32_t ident, const Rect& r) {
  if (!w_.Data()) return;
  const std::vector<app::AnnotationRef>& anchors = w_.Data()->Tables().AnnList(app::AnnListKind::kVoiceNote);
  // Anchors count from 1 and index the list directly: with four entries, 1 to 3 are accepted.
  // Other numbers and empty entries are passed over silently.
  if (ident < 1 || ident >= static_cast<int32_t>(anchors.size()) || !anchors[ident]) return;
  anchors[ident]->Move(r.left, r.top, r.right, r.bottom);
}

void ChildDocPage::HighlightImageSelection(int16_t scrollType) {
  w_.d_->pageEvents.HighlightImageSelection(scrollType);
}

// ---- what the handlers ask of the window as a whole

int16_t ChildDocPage::DocTag() const { return w_.DocTag(); }
bool ChildDocPage::IsEditable() const { return w_.IsEditable(); }
bool ChildDocPage::NoteAnchorsShown() const { return w_.ShowNoteAnns; }
bool ChildDocPage::TextBox2Visible() const { return w_.Text().TextBox2Visible(); }
double ChildDocPage::ZoomFactor() const { return w_.DocZoomFactor; }
void ChildDocPage::MarkDirty() { w_.MarkDirty(); }
void ChildDocPage::RightButtonPopup() { w_.RightButtonPopup(); }
void ChildDocPage::CheckThumbnailDisplay() { w_.CheckThumbnailDisplay(); }

void ChildDocPage::UnloadSelf() { w_.UnloadSelf(); }
void ChildDocPage::TakeFocus() { w_.TakeFocus(); }

}  // namespace docwindow
