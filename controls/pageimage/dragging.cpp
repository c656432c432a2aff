// Zandrel Tessaly - GPL-3.0-or-later
// Moving and sizing annotations: DragAnnotation, the steps of a move or
// size by mouse or keys, the auto-scroll near the edges (timers on the
// control's loop), and the end of a drag.
//
// Every kind, the windowed one too, is dragged by the control's own loop:
// the control holds the mouse, keeps the drag's mouse inside its client
// area, moves the annotation through its Move (which places a host
// window) and sizes the width only.
#include <algorithm>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/speech/refereedvoice.h"

namespace Docuvant {

using zt::forms::CursorShape;
using zt::forms::ScrollBarKind;

namespace {

// Both the timer's period and the least time between two scroll steps, whether a step comes from
// the timer or from a mouse move.
constexpr int64_t kAutoScrollMs = 200;
constexpr int kEdgeBand = 10;
constexpr int kVkEnter = 13, kVkEscape = 27, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40;

gdi::Rect PlaceOf(const CAnnotationBase& a) {
  gdi::Rect r;
  a.GetImagePosition(r.left, r.top, r.right, r.bottom);
  return r;
}

}  // namespace

// Leaves dragStart and the candidates alone: callers clear those themselves. An index of -1 is
// what EndDrag takes as no drag.
void CDocuvantCtrl::Impl::ResetDragState() {
  moving = sizing = resized = false;
  grabOffset = {};
  draggedIndex = -1;
}

// The right and bottom edges are exclusive, hence the -1. The inner max keeps the upper bound from
// falling below the lower one in an empty client area, which std::clamp does not allow.
gdi::Point CDocuvantCtrl::Impl::ClampToClient(gdi::Point p) const {
  const gdi::Rect c = ClientRect();
  return {std::clamp(p.x, c.left, std::max(c.left, c.right - 1)),
          std::clamp(p.y, c.top, std::max(c.top, c.bottom - 1))};
}

// The caller sets moving or sizing first, as the cursor shape and the grab offset depend on it,
// and passes a valid index.
void CDocuvantCtrl::Impl::BeginDrag(int index, gdi::Point client) {
  if (voice) voice->ShutUp();
  draggedIndex = index;
  resized = false;
  const AnnotationPtr a = annotations[static_cast<std::size_t>(index)].annotation;
  // Kept in page image pixels, for Escape to put back.
  dragStart = PlaceOf(*a);
  dragMouse = ClampToClient(client);
  if (window) {
    window->SetCapture();
    window->SetCursorShape(moving ? CursorShape::SizeAll : CursorShape::SizeWE);
  }
  if (moving) {
    // Client pixels from the annotation's corner to the mouse. Mouse (120, 80) on a corner at
    // (100, 70) gives (20, 10), so a later mouse at (150, 95) puts the corner at (130, 85).
    const gdi::Rect r = AnnotationClientRect(annotations[static_cast<std::size_t>(index)]);
    grabOffset = {dragMouse.x - r.left, dragMouse.y - r.top};
  }
  Fire([&](DocuvantEvents& e) { e.DraggingStarted(a); });
}

void CDocuvantCtrl::Impl::MoveStep(gdi::Point client) {
  if (!Dragging() || !image) return;
  dragMouse = ClampToClient(client);
  const AnnotationPtr a = annotations[static_cast<std::size_t>(draggedIndex)].annotation;
  const gdi::Rect place = PlaceOf(*a);
  const int32_t w = place.Width(), h = place.Height();
  gdi::Point at = ClientToImagePoint({dragMouse.x - grabOffset.x, dragMouse.y - grabOffset.y});
  const int32_t iw = image->GetWidth(), ih = image->GetHeight();
  // The far edge is checked before zero, so an annotation larger than the page ends at 0: width
  // 1000 on an 800 page gives -200, then 0. With width 100, 750 becomes 700.
  if (at.x + w > iw) at.x = iw - w;
  if (at.x < 0) at.x = 0;
  if (at.y + h > ih) at.y = ih - h;
  if (at.y < 0) at.y = 0;
  a->Move(at.x, at.y, at.x + w, at.y + h);
  // With the timer running, a move scrolls only once the interval has passed, so fast mouse
  // movement does not speed up the scrolling.
  if (autoScrollTimer != 0) {
    if (loop->GetClock().NowMs() - lastAutoScroll >= kAutoScrollMs) AutoScrollTick(autoScrollKind);
  } else {
    AutoScrollCheck(false);
  }
  if (window) window->UpdateWindow();
}

void CDocuvantCtrl::Impl::SizeStep(gdi::Point client) {
  if (!Dragging() || !image) return;
  dragMouse = ClampToClient(client);
  const AnnotationPtr a = annotations[static_cast<std::size_t>(draggedIndex)].annotation;
  const gdi::Rect place = PlaceOf(*a);
  int32_t right = ClientToImagePoint(dragMouse).x;
  const int32_t iw = image->GetWidth();
  // Stops 5 pixels short of the page's right edge: on a page 800 wide, 795 and above become 795,
  // while 794 stays.
  if (right + 5 >= iw) right = iw - 5;
  int32_t pw = 0, ph = 0;
  a->GetPreferredImageSize(pw, ph);
  // Applied after the page limit, so the preferred width has the last word.
  right = std::max(right, place.left + pw);
  a->Move(place.left, place.top, right, place.bottom);
  if (autoScrollTimer != 0) {
    if (loop->GetClock().NowMs() - lastAutoScroll >= kAutoScrollMs) AutoScrollTick(autoScrollKind);
  } else {
    AutoScrollCheck(true);
  }
  if (window) window->UpdateWindow();
}

// One step towards the edge the drag's mouse is near; the timer repeats
// it while the mouse stays there.
void CDocuvantCtrl::Impl::AutoScrollCheck(bool size) {
  const gdi::Rect c = ClientRect();
  // Gives a scroll code, or -1 away from both edges. For an extent of 500, 491 and above scrolls
  // down, 0 to 9 up.
  auto direction = [](int32_t v, int32_t extent) {
    return v > extent - kEdgeBand ? zt::forms::kScrollLineDown
           : v <= kEdgeBand - 1   ? zt::forms::kScrollLineUp
                                  : -1;
  };
  const int h = direction(dragMouse.x, c.Width());
  // Sizing changes the width only, so the vertical position is ignored.
  const int v = size ? -1 : direction(dragMouse.y, c.Height());
  if (h < 0 && v < 0) {
    StopAutoScroll();
    return;
  }
  if (h >= 0) OnScrollRequest(ScrollBarKind::Horizontal, h, 0);
  if (v >= 0) OnScrollRequest(ScrollBarKind::Vertical, v, 0);
  if (window) window->UpdateWindow();
  // Taken after the scroll and repaint, so a slow paint does not shorten the pause before the next
  // step.
  lastAutoScroll = loop->GetClock().NowMs();
  if (autoScrollTimer == 0) {
    autoScrollKind = size ? 3 : 2;
    // The timer must not keep the control alive; a tick after its end finds nothing to lock.
    std::weak_ptr<Impl> weak = weak_from_this();
    const int kind = autoScrollKind;
    autoScrollTimer = loop->StartTimer(
        kAutoScrollMs, true,
        [weak, kind] {
          if (auto control = weak.lock()) control->AutoScrollTick(kind);
        },
        "CDocuvantCtrl::OnTimer");
  }
}

void CDocuvantCtrl::Impl::AutoScrollTick(int kind) {
  if (!Dragging()) {
    StopAutoScroll();
    return;
  }
  // A mouse move may have scrolled between ticks: after a step at 1000 ms, a tick at 1100 is
  // passed over.
  if (loop->GetClock().NowMs() - lastAutoScroll < kAutoScrollMs) return;
  AutoScrollCheck(kind == 3);
}

void CDocuvantCtrl::Impl::StopAutoScroll() {
  if (autoScrollTimer != 0) loop->StopTimer(autoScrollTimer);
  autoScrollTimer = 0;
  autoScrollKind = 0;
}

// Does nothing without a drag, so DraggingStopped goes out once for each drag. The annotation and
// the sizing flag are read before ResetDragState clears them, and the sinks are told last, when
// the drag's state is already gone.
void CDocuvantCtrl::Impl::EndDrag() {
  if (draggedIndex < 0) return;
  StopAutoScroll();
  const AnnotationPtr a = annotations[static_cast<std::size_t>(draggedIndex)].annotation;
  if (window) {
    window->ReleaseCapture();
    window->SetCursorShape(CursorShape::Arrow);
  }
  if (sizing) sizeCandidate = -1;
  ResetDragState();
  dragStart = {};
  Fire([&](DocuvantEvents& e) { e.DraggingStopped(a); });
}

// Needs a drag in progress, as Escape looks up draggedIndex. Returns true for every key, even
// those it does nothing with.
bool CDocuvantCtrl::Impl::DragKey(int key, int shift) {
  switch (key) {
    case kVkEnter:
      EndDrag();
      skipCursor = true;
      skipButtonUp = true;
      return true;
    case kVkEscape: {
      // Both are copied first because EndDrag clears the index and dragStart.
      const AnnotationPtr a = annotations[static_cast<std::size_t>(draggedIndex)].annotation;
      const gdi::Rect start = dragStart;
      EndDrag();
      skipCursor = true;
      skipButtonUp = true;
      a->Move(start.left, start.top, start.right, start.bottom);
      return true;
    }
    case kVkLeft:
    case kVkRight:
    case kVkUp:
    case kVkDown: {
      if (sizing && (key == kVkUp || key == kVkDown)) return true;
      // Client pixels: 1 with Ctrl held, otherwise 10.
      const int step = (shift & 2) ? 1 : 10;
      gdi::Point p = dragMouse;
      if (key == kVkLeft) p.x -= step;
      if (key == kVkRight) p.x += step;
      if (key == kVkUp) p.y -= step;
      if (key == kVkDown) p.y += step;
      p = ClampToClient(p);
      // The pointer goes along, so the next mouse movement continues from here instead of jumping
      // back.
      if (window) window->SetCursorPos(p);
      if (moving) {
        MoveStep(p);
      } else {
        SizeStep(p);
      }
      return true;
    }
    default: return true;
  }
}

HRESULT CDocuvantCtrl::DragAnnotation(const AnnotationPtr& annotation, int32_t sysCommand) {
  return Invoke("CDocuvantCtrl::DragAnnotation", [&] {
    d_->WaitForGuard();
    // All checks come before any change to the drag, so a refused request leaves a running one as
    // it was.
    if (sysCommand != kScMove && sysCommand != kScSize) Fail(CtlError::kBadSysCommand);
    const int index = d_->FindAnnotation(annotation.get());
    if (!annotation || index < 0) Fail(CtlError::kNotAnAnnotation);
    const auto& info = d_->annotations[static_cast<std::size_t>(index)];
    if (sysCommand == kScMove && !info.draggable) Fail(CtlError::kCannotDrag);
    if (sysCommand == kScSize && !info.sizable) Fail(CtlError::kCannotResize);
    // The old drag's DraggingStopped thus precedes the new one's DraggingStarted.
    if (d_->Dragging()) d_->EndDrag();
    // Scrolling shifts the client rectangle, so it has to come before the grab point is worked
    // out.
    d_->ScrollAnnotationIntoView(index);
    d_->ResetDragState();
    d_->dragStart = {};
    const gdi::Rect r = d_->AnnotationClientRect(d_->annotations[static_cast<std::size_t>(index)]);
    gdi::Point at;
    // A move grabs the middle of the top edge, a size the middle of the right edge: for (100, 50,
    // 300, 90) these are (200, 50) and (300, 70).
    if (sysCommand == kScMove) {
      at = {(r.left + r.right) / 2, r.top};
      d_->moveCandidate = index;
      d_->moving = true;
    } else {
      at = {r.right, (r.top + r.bottom) / 2};
      d_->sizeCandidate = index;
      d_->sizing = true;
    }
    at = d_->ClampToClient(at);
    if (d_->window) d_->window->SetCursorPos(at);
    d_->BeginDrag(index, at);
    d_->changes->annotations = true;
  });
}

}  // namespace Docuvant
