// Zandrel Tessaly - GPL-3.0-or-later
// The control's side of its annotations: making, keeping, placing,
// showing, framing and deleting them, their focus and mouse capture, and
// keeping them in place when the view scrolls.
#include <algorithm>

#include "controls/pageimage/docuvantctrl_p.h"
#include "platform/core/errors.h"

namespace Docuvant {
namespace {

// An annotation's call about one the control does not hold: reported,
// nothing else happens.
void ReportUnknown(std::string_view member, std::string text) {
  zt::SetPendingError(zt::errnum::kAutomationError, std::move(text));
  zt::Report(false, member);
  zt::ClearPendingError();
}

gdi::Rect PositionOf(const CAnnotationBase& a) {
  gdi::Rect r;
  a.GetImagePosition(r.left, r.top, r.right, r.bottom);
  return r;
}

}  // namespace

// Compares addresses, so equal-looking annotations stay distinct; one the control does not hold
// gives -1. The index is good only until the list changes: deleting entry 1 turns entry 2 into
// entry 1.
int CDocuvantCtrl::Impl::FindAnnotation(const CAnnotationBase* a) const {
  for (std::size_t i = 0; i < annotations.size(); ++i)
    if (annotations[i].annotation.get() == a) return static_cast<int>(i);
  return -1;
}

// For a hosted annotation the window decides, which MoveAnnotation makes larger than the picture
// rectangle by the host's frame.
gdi::Rect CDocuvantCtrl::Impl::AnnotationClientRect(const AnnotationInfo& info) const {
  if (info.host) return info.host->WindowRect();
  return PictureToClient(PositionOf(*info.annotation));
}

// Turns the point into picture coordinates once and compares it with the positions as they are
// stored. Where windowless annotations overlap, the lowest index is returned.
int CDocuvantCtrl::Impl::WindowlessAnnotationAt(gdi::Point client) const {
  const gdi::Point p = ClientToSource(client, PictureScale());
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    const auto& a = *annotations[i].annotation;
    if (!a.IsWindowed() && PositionOf(a).Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

int CDocuvantCtrl::Impl::AnnotationOfFocusWindow() const {
  for (std::size_t i = 0; i < annotations.size(); ++i)
    if (annotations[i].host && annotations[i].host->HasFocus()) return static_cast<int>(i);
  return -1;
}

void CDocuvantCtrl::Impl::EndKeyboardAnnotation() {
  if (keyboardAnnotation == nullptr) return;
  CAnnotationBase* a = keyboardAnnotation;
  // Cleared before KillFocus, so a call back from the annotation already finds no keyboard owner.
  keyboardAnnotation = nullptr;
  a->KillFocus();
}

// Builds an annotation in steps whose order matters: the factory makes it, it gets the current
// scale, an edit kind gets its colours and then its host window, and only then does it enter the
// list. A missing factory and a factory that returns nothing end in the same error.
AnnotationPtr CDocuvantCtrl::Impl::CreateAnnotation(AnnotationKind kind,
                                                    const AnnotationCreateArgs& args) {
  WaitForGuard();
  const std::shared_ptr<IAnnotationFactory>& factory = kinds;
  if (!factory) Fail(CtlError::kNoAnnotationKinds);
  // Until the control holds it, the new one's moves (a text kind sizes
  // itself as it is made and zoomed) are no calls about an unknown one.
  struct Creating {
    bool& flag;
    explicit Creating(bool& f) : flag(f) { flag = true; }
    // Clears the flag on every way out, also when a later step throws.
    ~Creating() { flag = false; }
  } creating(creatingAnnotation);
  AnnotationPtr a = factory->Create(kind, self, args);
  if (!a) Fail(CtlError::kNoAnnotationKinds);
  a->SetZoomPercent(self.PictureScalePercent());
  AnnotationInfo info;
  info.annotation = a;
  if (kind == AnnotationKind::Edit) {
    // Slot 1 gives the text colour and slot 0 the background; a slot the master lacks falls back
    // to the control's own colour.
    const auto& slots = master->ColorSlots();
    a->put_ForeColor(slots.count(1) ? slots.at(1) : foreColor);
    a->put_BackColor(slots.count(0) ? slots.at(0) : backColor);
    if (window) info.host = factory->CreateHost(self, *a);
  } else if (kind == AnnotationKind::Highlight) {
    a->put_BackColor(args.colour);
  }
  annotations.push_back(std::move(info));
  changes->annotations = true;
  return a;
}

// Removes one entry and repairs what refers to it by index or pointer. The index must be valid and
// must not be the dragged one; DeleteAnnotation and DeleteAllAnnotations check that first.
void CDocuvantCtrl::Impl::DeleteAnnotationAt(int index) {
  AnnotationInfo& info = annotations[static_cast<std::size_t>(index)];
  if (info.host && info.host->HasFocus()) OnTranslateAccelerator(9, 0);  // Tab moves it on
  if (window) {
    // Worked out while the host still exists, since AnnotationClientRect asks its window. One
    // pixel of margin is added to the frame's thickness: at zoom 250 with a frame, 1 + 2 = 3.
    int32_t grow = 1;
    if (info.frameShown) grow += std::max(zoom / 100, 1);
    const gdi::Rect area = AnnotationClientRect(info).Inflate(grow, grow);
    Invalidate(&area, true);
  }
  info.host.reset();
  // These plain pointers do not own the annotation, so they are cleared before the erase, which
  // may free it.
  if (keyboardAnnotation == info.annotation.get()) keyboardAnnotation = nullptr;
  if (captureAnnotation == info.annotation.get()) {
    captureAnnotation = nullptr;
    if (window) window->ReleaseCapture();
  }
  annotations.erase(annotations.begin() + index);
  // Later entries move down by one: after deleting entry 1, a dragged entry 3 is found at 2. A
  // dropAnnotation of 3 likewise becomes 2, while a move or size candidate at or behind the
  // deleted entry is given up.
  if (index < draggedIndex) --draggedIndex;
  if (moveCandidate >= index) moveCandidate = -1;
  if (sizeCandidate >= index) sizeCandidate = -1;
  if (dropAnnotation == index) dropAnnotation = -1;
  else if (dropAnnotation > index) --dropAnnotation;
  changes->annotations = true;
}

void CDocuvantCtrl::Impl::DeleteAllAnnotations() {
  // Last first; one being dragged stays (it cannot be deleted) and is
  // reported.
  const bool dragged = draggedIndex >= 0;
  // With three entries and entry 1 dragged, entries 2 and 0 go and the dragged one ends up at
  // index 0. The size test covers a list that got shorter by more than one during a deletion.
  for (int i = static_cast<int>(annotations.size()) - 1; i >= 0; --i)
    if (i < static_cast<int>(annotations.size()) && i != draggedIndex) DeleteAnnotationAt(i);
  if (dragged) ReportUnknown("CDocuvantCtrl::DeleteAnnotations", CtlErrorText(CtlError::kDeleteWhileDragging));
}

// Only what was shown before the scroll is shown again: an annotation its
// owner hid stays hidden.
void CDocuvantCtrl::Impl::HideAnnotationsForScroll() {
  hiddenForScroll.clear();
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    // The dragged annotation is left out here and in ShowAnnotationsAfterScroll, so neither method
    // hides or repositions it.
    if (static_cast<int>(i) == draggedIndex) continue;
    CAnnotationBase* a = annotations[i].annotation.get();
    if (a->IsWindowed() || a->IsShown()) hiddenForScroll.push_back(a);
    a->Show(0);
  }
}

// The picture positions are unchanged but their place in the window is not, so each annotation is
// moved to its own position again. Moving comes before showing, which keeps it from appearing at
// the old place.
void CDocuvantCtrl::Impl::ShowAnnotationsAfterScroll() {
  const std::vector<CAnnotationBase*> shown = std::move(hiddenForScroll);
  hiddenForScroll.clear();
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    if (static_cast<int>(i) == draggedIndex) continue;
    AnnotationPtr a = annotations[i].annotation;
    const gdi::Rect r = PositionOf(*a);
    self.MoveAnnotation(*a, r.left, r.top, r.right, r.bottom);
    if (std::find(shown.begin(), shown.end(), a.get()) != shown.end()) a->Show(1);
  }
}

void CDocuvantCtrl::Impl::TellAnnotationsViewMoved() {
  for (std::size_t i = 0; i < annotations.size(); ++i) annotations[i].annotation->OnViewMoved();
}

// Uses three kinds of coordinates: client, client less origin for drawing on dc, and client less
// the corners of the page and of cacheCovers for the matching part of the cache. With page.left 20
// and cacheCovers.left 100, a client left of 150 becomes 30 in the cache.
void CDocuvantCtrl::Impl::DrawAnnotations(gdi::DeviceContext& dc, gdi::Point origin) {
  const gdi::Rect page = PageRect();
  const int32_t scale = self.PictureScalePercent();
  for (const auto& info : annotations) {
    CAnnotationBase& a = *info.annotation;
    if (!a.IsWindowed() && a.IsShown()) {
      const gdi::Rect client = PictureToClient(PositionOf(a));
      const gdi::Rect source =
          client.Offset(-page.left - cacheCovers.left, -page.top - cacheCovers.top);
      a.Draw(dc, client.Offset(-origin.x, -origin.y), scale, false, cache.get(), source);
    }
    if (info.frameShown) {
      const gdi::Rect r = AnnotationClientRect(info).Offset(-origin.x, -origin.y);
      const int32_t t = std::max(zoom / 100, 1);
      uint32_t colour = 0;
      a.get_ForeColor(colour);
      // The four strips lie around the rectangle without overlapping. For {10, 10, 50, 30} and a
      // thickness of 2 they are {8, 8, 52, 10}, {8, 10, 10, 32}, {10, 30, 52, 32} and {50, 10, 52,
      // 30}, so each corner is filled once. SetAnnotationFrame invalidates the same strips and has
      // to change along with them.
      dc.FillRect({r.left - t, r.top - t, r.right + t, r.top}, colour);
      dc.FillRect({r.left - t, r.top, r.left, r.bottom + t}, colour);
      dc.FillRect({r.left, r.bottom, r.right + t, r.bottom + t}, colour);
      dc.FillRect({r.right, r.top, r.right + t, r.bottom}, colour);
    }
  }
}

// Tells where a client point lies: 1 inside, 0 too far away, otherwise the side or corner it is
// next to. 10 and 11 are left and right, 12 and 15 above and below, 13 and 14 the upper left and
// right corners, 16 and 17 the lower ones.
int CDocuvantCtrl::Impl::BorderCode(const AnnotationInfo& info, gdi::Point p) const {
  const gdi::Rect r = PictureToClient(PositionOf(*info.annotation));
  if (r.Contains(p)) return 1;
  const int dpi = window ? window->LogicalDpiX() : 96;
  // At 96 dpi the first term is 1920 / 254 = 7 pixels; a zoom of 800 or more widens the margin,
  // since zoom / 100 then exceeds 7.
  const int32_t tolerance = std::max({dpi * 20 / 254, zoom / 100, 1});
  if (!r.Inflate(tolerance, tolerance).Contains(p)) return 0;
  const bool left = p.x < r.left, right = p.x >= r.right;
  const bool above = p.y < r.top, below = p.y >= r.bottom;
  if (left) return above ? 13 : below ? 16 : 10;
  if (right) return above ? 14 : below ? 17 : 11;
  return above ? 12 : 15;
}

// ---- members

std::size_t CDocuvantCtrl::AnnotationCount() const { return d_->annotations.size(); }

// The caller's pointer is assigned only after CreateAnnotation has succeeded, so a failure leaves
// it unchanged. The other Create methods work the same way.
HRESULT CDocuvantCtrl::CreateEditAnnotation(bool multiline, AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateEditAnnotation", [&] {
    AnnotationCreateArgs args;
    args.multiline = multiline;
    annotation = d_->CreateAnnotation(AnnotationKind::Edit, args);
  });
}

HRESULT CDocuvantCtrl::CreateRectangleAnnotation(AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateRectangleAnnotation",
                [&] { annotation = d_->CreateAnnotation(AnnotationKind::Rectangle, {}); });
}

HRESULT CDocuvantCtrl::CreateStampAnnotation(const PicturePtr& picture, AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateStampAnnotation", [&] {
    AnnotationCreateArgs args;
    args.picture = picture;
    annotation = d_->CreateAnnotation(AnnotationKind::Stamp, args);
  });
}

// The colour is used twice: the factory receives it in args, and CreateAnnotation then sets it as
// the back colour.
HRESULT CDocuvantCtrl::CreateHighlightAnnotation(uint32_t colour, bool hasBorder,
                                                 AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateHighlightAnnotation", [&] {
    AnnotationCreateArgs args;
    args.colour = colour;
    args.hasBorder = hasBorder;
    annotation = d_->CreateAnnotation(AnnotationKind::Highlight, args);
  });
}

HRESULT CDocuvantCtrl::CreateFillAnnotation(AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateFillAnnotation",
                [&] { annotation = d_->CreateAnnotation(AnnotationKind::Fill, {}); });
}

HRESULT CDocuvantCtrl::CreateSquiggleAnnotation(AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateSquiggleAnnotation",
                [&] { annotation = d_->CreateAnnotation(AnnotationKind::Squiggle, {}); });
}

HRESULT CDocuvantCtrl::CreateTextAnnotation(bool multiline, bool noEdit,
                                            AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateTextAnnotation", [&] {
    AnnotationCreateArgs args;
    args.multiline = multiline;
    args.noEdit = noEdit;
    annotation = d_->CreateAnnotation(AnnotationKind::Text, args);
  });
}

HRESULT CDocuvantCtrl::CreateLabelAnnotation(bool multiline, AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::CreateLabelAnnotation", [&] {
    AnnotationCreateArgs args;
    args.multiline = multiline;
    annotation = d_->CreateAnnotation(AnnotationKind::Label, args);
  });
}

HRESULT CDocuvantCtrl::DeleteAnnotation(const AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::DeleteAnnotation", [&] {
    d_->WaitForGuard();
    const int index = d_->FindAnnotation(annotation.get());
    if (!annotation || index < 0) Fail(CtlError::kDeletingUnknownAnnotation);
    if (index == d_->draggedIndex) Fail(CtlError::kDeleteWhileDragging);
    d_->DeleteAnnotationAt(index);
  });
}

HRESULT CDocuvantCtrl::DeleteAnnotations() {
  return Invoke("CDocuvantCtrl::DeleteAnnotations", [&] {
    d_->WaitForGuard();
    d_->DeleteAllAnnotations();
  });
}

// Answers null with S_OK when no annotation's host has the focus, and also when the control's own
// window has it. Only hosted annotations can therefore be returned.
HRESULT CDocuvantCtrl::get_ActiveAnnotation(AnnotationPtr& annotation) const {
  annotation.reset();
  if (d_->window && d_->window->HasKeyboardFocus()) return S_OK;
  const int index = d_->AnnotationOfFocusWindow();
  if (index >= 0) annotation = d_->annotations[static_cast<std::size_t>(index)].annotation;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_ActiveAnnotation(const AnnotationPtr& annotation) {
  return Invoke("CDocuvantCtrl::put_ActiveAnnotation", [&] {
    const int index = d_->FindAnnotation(annotation.get());
    if (!annotation || index < 0) Fail(CtlError::kNotAnAnnotation);
    d_->ScrollAnnotationIntoView(index);
    auto& info = d_->annotations[static_cast<std::size_t>(index)];
    if (info.host) {
      info.host->Focus();
    } else {
      info.annotation->SetFocus();  // a windowless one focuses itself, if it can
    }
  });
}

// Lays an annotation out for a new picture rectangle without storing it, as the annotation keeps
// its position itself. A hosted one has its window moved, enlarged by the frame so that the inside
// matches the rectangle; a windowless one only has areas invalidated.
void CDocuvantCtrl::MoveAnnotation(CAnnotationBase& a, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom) {
  zt::Guard("CDocuvantCtrl::MoveAnnotation", [&] {
    const int index = d_->FindAnnotation(&a);
    if (index < 0) {
      // One being built is not shown yet: nothing to lay out or repaint.
      if (!d_->creatingAnnotation)
        ReportUnknown("CDocuvantCtrl::MoveAnnotation", "MoveAnnotation called for unknown annotation");
      return;
    }
    auto& info = d_->annotations[static_cast<std::size_t>(index)];
    const gdi::Rect next = d_->PictureToClient({left, top, right, bottom});
    if (info.host) {
      const gdi::Size frame = info.host->FrameSize();
      info.host->MoveWindow(next.Inflate(frame.width, frame.height));
      return;
    }
    // The annotation must still report its old position at this point, or the area it leaves is
    // not invalidated.
    const gdi::Rect old = d_->PictureToClient(PositionOf(a)).Inflate(5, 5);
    const gdi::Rect grown = next.Inflate(5, 5);
    d_->Invalidate(&old);
    d_->Invalidate(&grown);
  });
}

// A hosted annotation passes each call on to its window; a windowless one is flagged and repainted
// only if its state really changes.
void CDocuvantCtrl::ShowAnnotation(CAnnotationBase& a, int32_t show) {
  zt::Guard("CDocuvantCtrl::ShowAnnotation", [&] {
    const int index = d_->FindAnnotation(&a);
    if (index < 0) {
      ReportUnknown("CDocuvantCtrl::ShowAnnotation", "ShowAnnotation called for unknown annotation");
      return;
    }
    auto& info = d_->annotations[static_cast<std::size_t>(index)];
    if (info.host) {
      info.host->ShowWindow(show != 0);
      return;
    }
    if (a.IsShown() == (show != 0)) return;
    a.SetShown(show != 0);
    const gdi::Rect area = d_->PictureToClient(PositionOf(a)).Inflate(1, 1);
    d_->Invalidate(&area);
  });
}

// Draggable and sizable are stored even if the frame stays as it is; the strips are invalidated
// only when the frame appears or goes.
void CDocuvantCtrl::SetAnnotationFrame(CAnnotationBase& a, bool frameShown, bool border,
                                       bool draggable, bool sizable) {
  const int index = d_->FindAnnotation(&a);
  if (index < 0) return;
  auto& info = d_->annotations[static_cast<std::size_t>(index)];
  info.draggable = draggable;
  info.sizable = sizable;
  if (frameShown == info.frameShown) return;
  info.frameShown = frameShown;
  info.border = border;
  gdi::Rect r;
  if (info.host) {
    r = info.host->WindowRect();
  } else if (a.IsShown()) {
    r = d_->PictureToClient(PositionOf(a));
  } else {
    return;
  }
  const int32_t b = std::max(d_->zoom / 100, 1);
  const gdi::Rect strips[4] = {{r.left - b, r.top - b, r.right + b, r.top},
                               {r.left - b, r.top, r.left, r.bottom + b},
                               {r.left, r.bottom, r.right + b, r.bottom + b},
                               {r.right, r.top, r.right + b, r.bottom}};
  for (const auto& s : strips) d_->Invalidate(&s, !frameShown);
}

// Scrolls the annotation into view, then makes the former keyboard owner give up. The new owner is
// stored last because AnnotationLostFocus clears the pointer whichever annotation reports; stored
// earlier, it could be wiped by the old one's report. A windowed annotation is stored as null.
void CDocuvantCtrl::AnnotationGotFocus(CAnnotationBase& a) {
  ShutUp();
  d_->ScrollAnnotationIntoView(d_->FindAnnotation(&a));
  if (d_->keyboardAnnotation != nullptr && d_->keyboardAnnotation != &a)
    d_->keyboardAnnotation->KillFocus();
  d_->keyboardAnnotation = a.IsWindowed() ? nullptr : &a;
}

void CDocuvantCtrl::AnnotationLostFocus(CAnnotationBase&) { d_->keyboardAnnotation = nullptr; }

void CDocuvantCtrl::FireAnnotationEvent(CAnnotationBase& a, const std::string& name,
                                        const AnnotationEventArg& argument) {
  const int index = d_->FindAnnotation(&a);
  if (index < 0) return;
  // Shares ownership for the length of the event: a handler may delete the annotation, and a
  // reference into the list would then be invalid.
  const AnnotationPtr ptr = d_->annotations[static_cast<std::size_t>(index)].annotation;
  d_->Fire([&](DocuvantEvents& e) { e.AnnotationEvent(ptr, name, argument); });
}

void CDocuvantCtrl::SetAnnotationCapture(CAnnotationBase& a) {
  if (d_->window) d_->window->SetCapture();
  d_->captureAnnotation = &a;
}

void CDocuvantCtrl::ReleaseAnnotationCapture() {
  // Cleared before the window lets go, so anything the release sets off finds no capturing
  // annotation.
  d_->captureAnnotation = nullptr;
  if (d_->window) d_->window->ReleaseCapture();
}

void CDocuvantCtrl::MarkAnnotationsChanged() { d_->changes->annotations = true; }

void CDocuvantCtrl::FireAnnotationClicked(CAnnotationBase& a) {
  const int index = d_->FindAnnotation(&a);
  if (index < 0) return;
  const AnnotationPtr ptr = d_->annotations[static_cast<std::size_t>(index)].annotation;
  d_->Fire([&](DocuvantEvents& e) { e.AnnotationClicked(ptr); });
}

// Starts a move or size drag at an annotation's request; without an image, or for an annotation
// not held, nothing happens. A running drag is ended and the drag state reset first, since the
// reset would otherwise wipe the candidate and mode set for BeginDrag.
void CDocuvantCtrl::BeginAnnotationDrag(CAnnotationBase& a, bool size, gdi::Point client) {
  const int index = d_->FindAnnotation(&a);
  if (index < 0 || !d_->image) return;
  if (d_->Dragging()) d_->EndDrag();
  d_->ResetDragState();
  d_->dragStart = {};
  if (size) {
    d_->sizeCandidate = index;
    d_->sizing = true;
  } else {
    d_->moveCandidate = index;
    d_->moving = true;
  }
  d_->BeginDrag(index, client);
  d_->changes->annotations = true;
}

void CDocuvantCtrl::InvalidateImageRect(const gdi::Rect& imageRect) {
  const gdi::Rect area = d_->PictureToClient(imageRect);
  d_->Invalidate(&area);
}

// A weak pointer lets its holder notice that the token is gone without keeping it alive.
std::weak_ptr<const bool> CDocuvantCtrl::LifeToken() const { return d_->alive; }

}  // namespace Docuvant
