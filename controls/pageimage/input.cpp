// Zandrel Tessaly - GPL-3.0-or-later
// Input: the mouse buttons and moves, the keyboard (the reading cursor by
// word, line and page, scrolling with Scroll Lock), Tab and Enter between
// the words, the annotations and the form, focus, the mouse cursor, the
// routing of input to windowless annotations, drops, and HitType.
#include <algorithm>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/vbdataobject.h"
#include "controls/pageimage/wordnavigation.h"
#include "controls/speech/refereedvoice.h"

namespace Docuvant {

using zt::forms::MouseAction;
using zt::forms::MouseInput;
using zt::forms::ScrollBarKind;

namespace {

// Key codes that OnKeyDown and OnTranslateAccelerator compare with the plain int they receive.
constexpr int kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37,
              kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkTab = 9, kVkEnter = 13;

// Move and whatever has no case of its own become MouseMove, the one mouse kind for which
// RouteInputToAnnotation neither takes the focus nor ends the keyboard annotation.
AnnotationInput::Kind KindOf(MouseAction a) {
  switch (a) {
    case MouseAction::LeftDown: return AnnotationInput::Kind::LeftDown;
    case MouseAction::LeftUp: return AnnotationInput::Kind::LeftUp;
    case MouseAction::LeftDoubleClick: return AnnotationInput::Kind::LeftDoubleClick;
    case MouseAction::RightDown: return AnnotationInput::Kind::RightDown;
    case MouseAction::RightUp: return AnnotationInput::Kind::RightUp;
    case MouseAction::MiddleDown: return AnnotationInput::Kind::MiddleDown;
    case MouseAction::MiddleUp: return AnnotationInput::Kind::MiddleUp;
    default: return AnnotationInput::Kind::MouseMove;
  }
}

// The position stays in client pixels; RouteInputToAnnotation converts a copy of it for its hit
// test and passes the message on unchanged.
AnnotationInput MouseMessage(const MouseInput& in) {
  AnnotationInput m;
  m.kind = KindOf(in.action);
  m.x = in.x;
  m.y = in.y;
  m.buttons = in.buttons;
  m.shift = in.shift;
  return m;
}

// The pointer value is the index into the table, so the order of the entries is the mapping: 9
// gives SizeWE, while 16 or -1 gives Default. The value 99 is dealt with by UpdateCursorShape
// before it gets here.
zt::forms::CursorShape ShapeOfPointer(int32_t pointer) {
  using zt::forms::CursorShape;
  static const CursorShape shapes[] = {
      CursorShape::Default, CursorShape::Arrow,    CursorShape::Cross,    CursorShape::IBeam,
      CursorShape::Arrow,   CursorShape::SizeAll,  CursorShape::SizeNeSw, CursorShape::SizeNS,
      CursorShape::SizeNwSe, CursorShape::SizeWE,  CursorShape::UpArrow,  CursorShape::Wait,
      CursorShape::No,      CursorShape::ArrowWait, CursorShape::Help,    CursorShape::SizeAll};
  return pointer >= 0 && pointer <= 15 ? shapes[pointer] : CursorShape::Default;
}

// Button and shift of the drag events, from the drop protocol's key state.
int32_t DragButton(int keyState) {
  // Key-state bits 1, 2 and 16 become button bits 1, 2 and 4: a state of 17 gives 5.
  return ((keyState & 1) ? 1 : 0) | ((keyState & 2) ? 2 : 0) | ((keyState & 16) ? 4 : 0);
}
// Key-state bits 4, 8 and 32 become shift bits 1, 2 and 4: a state of 12 gives 3.
int32_t DragShift(int keyState) {
  return ((keyState & 4) ? 1 : 0) | ((keyState & 8) ? 2 : 0) | ((keyState & 32) ? 4 : 0);
}

gdi::Rect FromWord(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Annotation positions are compared with points at the picture's scale. Words use TextScale
// instead, so the result of this method must not be tested against word rectangles.
gdi::Point CDocuvantCtrl::Impl::ClientToImagePoint(gdi::Point client) const {
  return ClientToSource(client, PictureScale());
}

// Returns the lowest-numbered word with a rectangle under the point, or -1 without words or
// between them. A word can have several rectangles, and a hit in one of them is enough.
int32_t CDocuvantCtrl::Impl::WordAtClient(gdi::Point client) const {
  if (!HasWords()) return -1;
  const gdi::Point p = ClientToSource(client, TextScale());
  for (int32_t w = words->GetFirstWord(); w <= words->GetLastWord(); ++w)
    for (const auto& r : words->GetWordRects(w))
      if (FromWord(r).Contains(p)) return w;
  return -1;
}

// Offers input to an annotation and returns whether it took it; on false the caller goes on with
// its own handling. Keys go to the annotation that holds the keyboard, wherever the mouse is.
// Mouse input goes to the capturing annotation, or else to the first windowless, interactive one
// under the point.
bool CDocuvantCtrl::Impl::RouteInputToAnnotation(const AnnotationInput& input) {
  using Kind = AnnotationInput::Kind;
  if (input.kind == Kind::KeyDown || input.kind == Kind::KeyUp || input.kind == Kind::Char)
    return keyboardAnnotation != nullptr && keyboardAnnotation->OnInputMessage(input);
  // Capture comes before the hit test, so an annotation keeps getting moves and the release after
  // the mouse has left its rectangle.
  if (captureAnnotation != nullptr) return captureAnnotation->OnInputMessage(input);
  const gdi::Point p = ClientToImagePoint({input.x, input.y});
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    // The pointer is copied out of the list, so the events fired below still have their annotation
    // even if the list changes during OnInputMessage.
    const AnnotationPtr a = annotations[i].annotation;
    gdi::Rect r;
    a->GetImagePosition(r.left, r.top, r.right, r.bottom);
    if (a->IsWindowed() || !a->IsInteractive() || !r.Contains(p)) continue;
    // A press or release brings the focus to the window before the annotation sees the input; a
    // mere move leaves the focus alone.
    if (input.kind != Kind::MouseMove && window && !window->HasKeyboardFocus()) window->TakeFocus();
    const bool taken = a->OnInputMessage(input);
    // Clicks are reported whether or not the annotation took the input, and after it has processed
    // it.
    if (input.kind == Kind::LeftDown) Fire([&](DocuvantEvents& e) { e.AnnotationClicked(a); });
    if (input.kind == Kind::LeftDoubleClick)
      Fire([&](DocuvantEvents& e) { e.AnnotationDoubleClicked(a); });
    // The first hit ends the search: input it declines is not offered to an annotation further
    // down the list.
    return taken;
  }
  // Pressing a button away from these annotations takes the keyboard from the one that had it;
  // moving the mouse there does not.
  if (input.kind != Kind::MouseMove) EndKeyboardAnnotation();
  return false;
}

void CDocuvantCtrl::Impl::OnMouse(const MouseInput& in) {
  switch (in.action) {
    case MouseAction::Move: OnMouseMove(in); break;
    case MouseAction::LeftDown: OnLeftDown(in); break;
    case MouseAction::LeftUp: OnLeftUp(in); break;
    case MouseAction::LeftDoubleClick: OnLeftDoubleClick(in); break;
    case MouseAction::RightDown: OnRightDown(in); break;
    case MouseAction::RightUp: OnRightUp(in); break;
    // The middle button reaches annotations alone: the result is dropped and no page event
    // follows.
    default: RouteInputToAnnotation(MouseMessage(in)); break;
  }
}

// A press is tried in a fixed order: start a move, start a sizing, give it to an annotation, and
// last treat it as a press on the page. Each step that applies ends the method.
void CDocuvantCtrl::Impl::OnLeftDown(const MouseInput& in) {
  self.ShutUp();
  // Cleared for each new press, or OnLeftUp would swallow the release that belongs to this one.
  skipButtonUp = false;
  // The candidates date from the last mouse move, and the list may have become shorter since,
  // hence the check against its present size.
  if (moveCandidate >= 0 && moveCandidate < static_cast<int>(annotations.size())) {
    // This flag makes OnMouseMove call MoveStep for the drag; without it the drag is handled as a
    // sizing.
    moving = true;
    BeginDrag(moveCandidate, {in.x, in.y});
    return;
  }
  if (sizeCandidate >= 0 && sizeCandidate < static_cast<int>(annotations.size())) {
    sizing = true;
    BeginDrag(sizeCandidate, {in.x, in.y});
    return;
  }
  if (RouteInputToAnnotation(MouseMessage(in))) return;
  if (window) {
    // With the capture the release arrives even outside the window. OnLeftUp recognises a press on
    // the page by it.
    window->SetCapture();
    if (!window->HasKeyboardFocus()) window->TakeFocus();
  }
  // The pressed button is set whatever in.buttons says, and the other two are added: buttons of 2
  // give 3.
  PressOnPage(in, static_cast<int16_t>(1 | (in.buttons & 6)));
}

// Shared by the left and right buttons. The reading cursor moves before the events fire, so
// handlers find it on the clicked word. Each event pair gives the point first in client pixels,
// then in image coordinates.
void CDocuvantCtrl::Impl::PressOnPage(const MouseInput& in, int16_t button) {
  const int32_t word = WordAtClient({in.x, in.y});
  // A press between words leaves the reading cursor where it is.
  if (word >= 0) {
    cursorAfterStop = false;
    SetCursor(word);
  }
  const auto shift = static_cast<int16_t>(in.shift & 3);
  const gdi::Point at = ClientToImagePoint({in.x, in.y});
  Fire([&](DocuvantEvents& e) { e.MouseDown(button, shift, in.x, in.y); });
  Fire([&](DocuvantEvents& e) { e.MouseDownImage(button, shift, at.x, at.y); });
  // Unlike RouteInputToAnnotation this does not stop at the first hit: overlapping annotations are
  // each reported. The size is read again every round because a handler may change the list.
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    const AnnotationPtr a = annotations[i].annotation;
    gdi::Rect r;
    a->GetImagePosition(r.left, r.top, r.right, r.bottom);
    if (PictureToClient(r).Contains({in.x, in.y}))
      Fire([&](DocuvantEvents& e) { e.AnnotationClicked(a); });
  }
}

void CDocuvantCtrl::Impl::OnMouseMove(const MouseInput& in) {
  // During a drag the mouse belongs to it: no annotation sees the move and no move event fires.
  if (Dragging()) {
    if (moving) {
      MoveStep({in.x, in.y});
    } else {
      SizeStep({in.x, in.y});
    }
    return;
  }
  if (RouteInputToAnnotation(MouseMessage(in))) {
    // An annotation that took the move also gets the next press; a leftover candidate would make
    // OnLeftDown start a drag instead.
    moveCandidate = sizeCandidate = -1;
  } else {
    const auto button = static_cast<int16_t>(in.buttons & 7);
    const auto shift = static_cast<int16_t>(in.shift & 3);
    const gdi::Point at = ClientToImagePoint({in.x, in.y});
    Fire([&](DocuvantEvents& e) { e.MouseMove(button, shift, in.x, in.y); });
    Fire([&](DocuvantEvents& e) { e.MouseMoveImage(button, shift, at.x, at.y); });
    // Candidates are worked out afresh on each move, after the events, and hold until the next
    // move or press.
    moveCandidate = sizeCandidate = -1;
    // Frames are looked at while no button and neither of the two low shift bits is down.
    if (in.buttons == 0 && (in.shift & 3) == 0) {
      for (std::size_t i = 0; i < annotations.size(); ++i) {
        const auto& info = annotations[i];
        if (!info.frameShown || (!info.draggable && !info.sizable)) continue;
        const int code = BorderCode(info, {in.x, in.y});
        // The search goes on after a sizing candidate, so a later one replaces it. A move
        // candidate found later wins over it, since OnLeftDown and UpdateCursorShape test
        // moveCandidate first.
        if (info.sizable && (code == 11 || code == 14 || code == 17)) {
          sizeCandidate = static_cast<int>(i);
          continue;
        }
        // Codes 0 and 1 start no move. A frame that is draggable but not sizable gets here with
        // code 14 too and is moved by it.
        if (info.draggable && code != 0 && code != 1) {
          moveCandidate = static_cast<int>(i);
          break;
        }
      }
    }
  }
  // Set by OnLeftUp at the end of a drag: the first move afterwards leaves the cursor shape as it
  // is.
  if (skipCursor) {
    skipCursor = false;
  } else {
    UpdateCursorShape();
  }
}

void CDocuvantCtrl::Impl::UpdateCursorShape() {
  if (!window) return;
  using zt::forms::CursorShape;
  // A possible drag outranks the pointer chosen through mousePointer, so the cursor shows what a
  // press would do.
  if (moveCandidate >= 0) {
    window->SetCursorShape(CursorShape::SizeAll);
  } else if (sizeCandidate >= 0) {
    // 99 selects the custom cursor and lies outside the table of ShapeOfPointer; without an icon
    // it falls back to the default shape.
    window->SetCursorShape(CursorShape::SizeWE);
  } else if (mousePointer == 99) {
    if (mouseIcon) {
      window->SetCustomCursor(mouseIcon->Bitmap(), mouseIcon->HotSpot());
    } else {
      window->SetCursorShape(CursorShape::Default);
    }
  } else {
    window->SetCursorShape(ShapeOfPointer(mousePointer));
  }
}

void CDocuvantCtrl::Impl::OnLeftUp(const MouseInput& in) {
  // Swallows exactly one release: the flag is cleared as it is used.
  if (skipButtonUp) {
    skipButtonUp = false;
    return;
  }
  if (Dragging()) {
    EndDrag();
    skipCursor = true;
    return;
  }
  // The window holds the capture for a press on the page, so the release goes to the page even
  // over an annotation. If an annotation has the capture, the release is routed to it.
  const bool ownCapture = window && window->HasCapture() && captureAnnotation == nullptr;
  if (!ownCapture && RouteInputToAnnotation(MouseMessage(in))) return;
  if (window && window->HasCapture()) window->ReleaseCapture();
  // The left button is left out because it has just been released; right and middle are kept if
  // still down.
  const auto button = static_cast<int16_t>(in.buttons & 6);
  const auto shift = static_cast<int16_t>(in.shift & 3);
  const gdi::Point at = ClientToImagePoint({in.x, in.y});
  Fire([&](DocuvantEvents& e) { e.MouseUp(button, shift, in.x, in.y); });
  Fire([&](DocuvantEvents& e) { e.MouseUpImage(button, shift, at.x, at.y); });
}

void CDocuvantCtrl::Impl::OnLeftDoubleClick(const MouseInput& in) {
  if (RouteInputToAnnotation(MouseMessage(in))) return;
  const gdi::Point at = ClientToImagePoint({in.x, in.y});
  Fire([&](DocuvantEvents& e) { e.DoubleClick(in.x, in.y); });
  Fire([&](DocuvantEvents& e) { e.DoubleClickImage(at.x, at.y); });
}

// Like OnLeftDown, but no drag starts here and the capture is not taken.
void CDocuvantCtrl::Impl::OnRightDown(const MouseInput& in) {
  self.ShutUp();
  if (RouteInputToAnnotation(MouseMessage(in))) return;
  if (window && !window->HasKeyboardFocus()) window->TakeFocus();
  PressOnPage(in, static_cast<int16_t>(2 | (in.buttons & 5)));
}

void CDocuvantCtrl::Impl::OnRightUp(const MouseInput& in) {
  if (RouteInputToAnnotation(MouseMessage(in))) return;
  // The released right button itself is counted.
  const auto button = static_cast<int16_t>(2 | (in.buttons & 5));
  const auto shift = static_cast<int16_t>(in.shift & 3);
  const gdi::Point at = ClientToImagePoint({in.x, in.y});
  Fire([&](DocuvantEvents& e) { e.MouseUp(button, shift, in.x, in.y); });
  Fire([&](DocuvantEvents& e) { e.MouseUpImage(button, shift, at.x, at.y); });
}

// ---- keyboard

bool CDocuvantCtrl::Impl::OnKeyDown(int key, int shift) {
  // While a move or sizing runs, keys steer the drag and reach neither annotations nor the reading
  // cursor.
  if (Dragging()) return DragKey(key, shift);
  AnnotationInput message;
  message.kind = AnnotationInput::Kind::KeyDown;
  message.keyCode = key;
  message.shift = shift;
  if (RouteInputToAnnotation(message)) return true;
  // Without words, or with shift bit 1 or 4 held, the key does nothing here yet counts as handled.
  // Ctrl, bit 2, passes.
  if (!HasWords() || (shift & (1 | 4))) return true;
  const bool ctrl = (shift & 2) != 0;
  // With Scroll Lock on the keys scroll the view and the reading cursor stays; other keys are used
  // up as well.
  if (zt::forms::HostedControl::ScrollLockOn()) {
    using namespace zt::forms;
    switch (key) {
      case kVkPageUp: OnScrollRequest(ScrollBarKind::Vertical, kScrollPageUp, 0); break;
      case kVkPageDown: OnScrollRequest(ScrollBarKind::Vertical, kScrollPageDown, 0); break;
      case kVkUp: OnScrollRequest(ScrollBarKind::Vertical, kScrollLineUp, 0); break;
      case kVkDown: OnScrollRequest(ScrollBarKind::Vertical, kScrollLineDown, 0); break;
      case kVkLeft: OnScrollRequest(ScrollBarKind::Horizontal, kScrollLineUp, 0); break;
      case kVkRight: OnScrollRequest(ScrollBarKind::Horizontal, kScrollLineDown, 0); break;
      case kVkHome:
      case kVkEnd: {
        // Home and End jump to the ends of the horizontal range, or of the vertical one with Ctrl.
        const ScrollBarKind bar = ctrl ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal;
        const auto& range = ctrl ? vRange : hRange;
        OnScrollRequest(bar, kScrollThumbPosition, key == kVkHome ? range.min : range.max);
        break;
      }
      default: break;
    }
    return true;
  }
  // Movement starts from the later of the cursor and the highlighted word: with the cursor on 3
  // and word 10 highlighted, Right goes to 11.
  const int32_t start = std::max(cursorPos, highlighted);
  const int32_t first = words->GetFirstWord(), last = words->GetLastWord();
  int32_t target = -1;
  bool hasTarget = true;
  switch (key) {
    case kVkLeft: target = start - 1; break;
    case kVkRight: target = start + 1; break;
    case kVkUp: target = WordAbove(*words, start); break;
    case kVkDown: target = WordBelow(*words, start); break;
    case kVkPageUp:
    case kVkPageDown: {
      const double scale = TextScale();
      // The window's height in the text's units, TextScale being a percentage: 600 pixels at 150
      // make a page of 400.
      const int32_t h = scale > 0 ? static_cast<int32_t>(ClientRect().Height() * 100 / scale) : 0;
      target = key == kVkPageUp ? WordPageUp(*words, start, h) : WordPageDown(*words, start, h);
      break;
    }
    case kVkHome: target = ctrl ? first : LineStartWord(*words, start); break;
    case kVkEnd: target = ctrl ? last : LineEndWord(*words, start); break;
    default: hasTarget = false; break;
  }
  // A target of -1 means there is nowhere to go, as for Left on word 0. Other targets are brought
  // into range, so Right on the last word stays there.
  if (hasTarget && target != -1) {
    target = std::clamp(target, first, last);
    // Speech is cut off just when the cursor really changes; a key that leads nowhere lets the
    // voice go on.
    if (target != cursorPos) {
      if (voice) voice->ShutUp();
      SetCursor(target);
    }
  }
  return true;
}

bool CDocuvantCtrl::Impl::OnKeyUp(int key, int shift) {
  // Releases during a drag are used up, so an annotation does not get a key-up whose key-down went
  // to the drag.
  if (Dragging()) return true;
  AnnotationInput message;
  message.kind = AnnotationInput::Kind::KeyUp;
  message.keyCode = key;
  message.shift = shift;
  return RouteInputToAnnotation(message);
}

bool CDocuvantCtrl::Impl::OnChar(uint32_t codePoint) {
  if (Dragging()) return true;
  AnnotationInput message;
  message.kind = AnnotationInput::Kind::Char;
  // For Char messages keyCode carries the character's code point, not a key code.
  message.keyCode = static_cast<int32_t>(codePoint);
  return RouteInputToAnnotation(message);
}

// Tab steps through words and annotations in reading order, backwards with shift bit 1. From the
// page it goes to the nearest annotation after the cursor word; from an annotation, to the nearest
// word or annotation. With nothing left the key goes to the container. Returning false means the
// key was not handled here.
bool CDocuvantCtrl::Impl::OnTranslateAccelerator(int key, int shift) {
  // During a move or size Tab and Enter are the drag's keys.
  if (!window || Dragging() || (key != kVkTab && key != kVkEnter)) return false;
  // Enter removes the reading cursor and is left to the container.
  if (key == kVkEnter) {
    SetCursor(-1);
    return window->PassKeyToContainer(kVkEnter, shift);
  }
  const bool back = (shift & 1) != 0;
  // An eighth of an inch in picture pixels, rounded down: 25 at 200 dpi, 37 at 300.
  const int32_t tolerance = pictureDpi / 8;
  auto isTabStop = [](const AnnotationInfo& i) {
    return i.annotation->IsWindowed() || i.annotation->IsInteractive();
  };
  auto placeOf = [](const AnnotationInfo& i) {
    Rect r;
    i.annotation->GetImagePosition(r.left, r.top, r.right, r.bottom);
    return r;
  };
  // The nearest tab-stop annotation after (before) the reference.
  auto nearestAnnotation = [&](const Rect& ref, const CAnnotationBase* skip) {
    int best = -1;
    for (std::size_t i = 0; i < annotations.size(); ++i) {
      const auto& info = annotations[i];
      if (!isTabStop(info) || info.annotation.get() == skip) continue;
      const Rect p = placeOf(info);
      // ReadingOrder is negative for a place before the reference. Forward keeps positive results
      // and backward negative ones, so a place equal to the reference is passed over both ways.
      const int side = ReadingOrder(p, ref, tolerance);
      if (back ? side >= 0 : side <= 0) continue;
      if (best < 0) {
        best = static_cast<int>(i);
        continue;
      }
      const int than = ReadingOrder(p, placeOf(annotations[static_cast<std::size_t>(best)]), tolerance);
      // Going forward the earliest candidate wins, going back the latest; on a tie the one found
      // first stays.
      if (back ? than > 0 : than < 0) best = static_cast<int>(i);
    }
    return best;
  };
  auto passOn = [&] {
    SetCursor(-1);
    return window->PassKeyToContainer(kVkTab, shift);
  };
  auto focusAnnotation = [&](int index) {
    // Scrolled into view first, then focused.
    ScrollAnnotationIntoView(index);
    annotations[static_cast<std::size_t>(index)].annotation->SetFocus();
  };

  // The page itself has the keyboard. The search starts from the cursor word's first rectangle, or
  // from a default Rect when there is no such word.
  if (window->HasKeyboardFocus() && keyboardAnnotation == nullptr) {
    Rect ref;
    if (IsWord(cursorPos) && !words->GetWordRects(cursorPos).empty())
      ref = words->GetWordRects(cursorPos).front();
    const int found = nearestAnnotation(ref, nullptr);
    if (found >= 0) {
      focusAnnotation(found);
      return true;
    }
    if (window->FormHasOtherTabStop()) return passOn();
    return true;  // the focus stays
  }

  // A windowless annotation with the keyboard is known from keyboardAnnotation; a windowed one is
  // found through the window that has the focus. If neither applies, the key is not ours.
  CAnnotationBase* current = keyboardAnnotation;
  if (current == nullptr) {
    const int index = AnnotationOfFocusWindow();
    if (index < 0) return false;
    current = annotations[static_cast<std::size_t>(index)].annotation.get();
  }
  Rect ref;
  current->GetImagePosition(ref.left, ref.top, ref.right, ref.bottom);
  int32_t word = -1;
  if (HasWords()) {
    for (int32_t w = words->GetFirstWord(); w <= words->GetLastWord(); ++w) {
      const auto& rects = words->GetWordRects(w);
      if (rects.empty()) continue;
      // A word counts by its first rectangle, so one split over two lines is placed where it
      // begins.
      const int side = ReadingOrder(rects.front(), ref, tolerance);
      if (back ? side >= 0 : side <= 0) continue;
      if (word < 0) {
        word = w;
        continue;
      }
      const int than = ReadingOrder(rects.front(), words->GetWordRects(word).front(), tolerance);
      if (back ? than > 0 : than < 0) word = w;
    }
  }
  int annotation = nearestAnnotation(ref, current);
  // With both found, the one nearer to the current annotation wins: forward the earlier, backward
  // the later. If they compare equal, the annotation is taken.
  if (word >= 0 && annotation >= 0) {
    const int order = ReadingOrder(placeOf(annotations[static_cast<std::size_t>(annotation)]),
                                   words->GetWordRects(word).front(), tolerance);
    const bool takeWord = back ? order < 0 : order > 0;
    if (takeWord) {
      annotation = -1;
    } else {
      word = -1;
    }
  }
  // The old annotation gives up the keyboard before the focus goes elsewhere; current is not used
  // after this.
  EndKeyboardAnnotation();
  if (word >= 0) {
    window->TakeFocus();
    SetCursor(word);
    return true;
  }
  if (annotation >= 0) {
    focusAnnotation(annotation);
    return true;
  }
  return passOn();
}

void CDocuvantCtrl::Impl::OnSetFocus() {
  // A cursor of -1, as left behind when Tab or Enter goes to the container, starts again at the
  // first word.
  if (HasWords() && cursorPos == -1) SetCursor(words->GetFirstWord());
  InvalidateCursorArea();  // the cursor shows only while the window has the focus
}

void CDocuvantCtrl::Impl::OnKillFocus() {
  if (IsWord(cursorPos)) InvalidateCursorArea();
  EndKeyboardAnnotation();
}

// ---- drops

int CDocuvantCtrl::Impl::DragEnterImpl(const std::shared_ptr<const zt::forms::DragData>& data,
                                       int keyState, gdi::Point client, int effect) {
  // Also called by OnDragOver when a drag returns from an annotation to the page, so that the
  // page's handlers see a fresh entry.
  const int index = WindowlessAnnotationAt(client);
  auto target = index >= 0
                    ? annotations[static_cast<std::size_t>(index)].annotation->GetDropTarget()
                    : nullptr;
  // Kept for the whole drag, so later OLEDragOver events pass the same object.
  dragData = std::make_shared<CVBDataObject>(data);
  int32_t e = effect;
  if (target) {
    // Recorded just when the target accepts, because dropAnnotation names the one that is owed a
    // DragLeave. After a refusal the next OnDragOver tries to enter again.
    if (target->DragEnter(dragData, keyState, client, e) == S_OK) dropAnnotation = index;
    return e;
  }
  const gdi::Point at = ClientToImagePoint(client);
  // The last argument tells the phase: 0 on entering, 1 from OnDragOver, 2 from OnDragLeave.
  Fire([&](DocuvantEvents& s) {
    s.OLEDragOver(dragData, e, DragButton(keyState), DragShift(keyState), at.x, at.y, 0);
  });
  return e;
}

int CDocuvantCtrl::Impl::OnDragEnter(const zt::forms::DragInput& in) {
  return DragEnterImpl(in.data, in.keyState, {in.x, in.y}, in.effect);
}

int CDocuvantCtrl::Impl::OnDragOver(const zt::forms::DragInput& in) {
  const gdi::Point client{in.x, in.y};
  const int index = WindowlessAnnotationAt(client);
  auto target = index >= 0
                    ? annotations[static_cast<std::size_t>(index)].annotation->GetDropTarget()
                    : nullptr;
  int32_t e = in.effect;
  // Tells the entered annotation that the drag has gone and forgets it, so that it gets one
  // DragLeave per accepted entry.
  auto leaveOld = [&] {
    if (dropAnnotation < 0) return;
    if (auto old = annotations[static_cast<std::size_t>(dropAnnotation)].annotation->GetDropTarget())
      old->DragLeave();
    dropAnnotation = -1;
  };
  if (target) {
    // Going from one annotation straight to another, the old one is left before the new one is
    // entered.
    if (index != dropAnnotation) {
      leaveOld();
      if (target->DragEnter(dragData ? dragData : std::make_shared<CVBDataObject>(in.data),
                            in.keyState, client, e) != S_OK)
        return 0;
      dropAnnotation = index;
    }
    target->DragOver(in.keyState, client, e);
    return e;
  }
  // Back on the page: the handlers get phase 0 and then, in the same call, phase 1 below. Inner
  // hands over the wrapped data, which DragEnterImpl wraps anew.
  if (dropAnnotation >= 0) {
    leaveOld();
    DragEnterImpl(dragData ? dragData->Inner() : in.data, in.keyState, client, in.effect);
  }
  const gdi::Point at = ClientToImagePoint(client);
  Fire([&](DocuvantEvents& s) {
    s.OLEDragOver(dragData, e, DragButton(in.keyState), DragShift(in.keyState), at.x, at.y,
                  1);
  });
  return e;
}

void CDocuvantCtrl::Impl::OnDragLeave() {
  // A drag that ends over an annotation is reported to its target alone, not to the page's
  // handlers.
  if (dropAnnotation >= 0) {
    if (auto t = annotations[static_cast<std::size_t>(dropAnnotation)].annotation->GetDropTarget())
      t->DragLeave();
    dropAnnotation = -1;
    return;
  }
  // Leaving comes with no mouse position, so the screen's origin, converted to image coordinates,
  // is reported.
  int32_t e = 0;
  const gdi::Point origin =
      ClientToImagePoint(window ? window->ScreenToClient({0, 0}) : gdi::Point{0, 0});
  // The local copy keeps the object alive through the handlers even if dragData is reset
  // meanwhile.
  auto data = dragData;
  Fire([&](DocuvantEvents& s) { s.OLEDragOver(data, e, 0, 0, origin.x, origin.y, 2); });
  dragData.reset();
}

int CDocuvantCtrl::Impl::OnDrop(const zt::forms::DragInput& in) {
  const gdi::Point client{in.x, in.y};
  const int index = WindowlessAnnotationAt(client);
  auto target = index >= 0
                    ? annotations[static_cast<std::size_t>(index)].annotation->GetDropTarget()
                    : nullptr;
  int32_t e = in.effect;
  if (target) {
    // The target has not accepted an entry yet: the previous one is left and this one entered, so
    // that Drop follows a successful DragEnter. A refusal ends the drag with effect 0.
    if (index != dropAnnotation) {
      if (dropAnnotation >= 0) {
        if (auto old =
                annotations[static_cast<std::size_t>(dropAnnotation)].annotation->GetDropTarget())
          old->DragLeave();
      }
      if (target->DragEnter(std::make_shared<CVBDataObject>(in.data), in.keyState, client, e) !=
          S_OK) {
        dragData.reset();
        return 0;
      }
    }
    // Drop concludes the visit in place of DragLeave, so the annotation is forgotten first.
    dropAnnotation = -1;
    target->Drop(std::make_shared<CVBDataObject>(in.data), in.keyState, client, e);
    dragData.reset();
    return e;
  }
  // The drop lands on the page, so an annotation entered earlier still gets its DragLeave before
  // OLEDragDrop fires.
  if (dropAnnotation >= 0) {
    if (auto old = annotations[static_cast<std::size_t>(dropAnnotation)].annotation->GetDropTarget())
      old->DragLeave();
    dropAnnotation = -1;
  }
  auto data = std::make_shared<CVBDataObject>(in.data);
  const gdi::Point at = ClientToImagePoint(client);
  Fire([&](DocuvantEvents& s) {
    s.OLEDragDrop(data, e, DragButton(in.keyState), DragShift(in.keyState), at.x, at.y);
  });
  dragData.reset();
  return e;
}

// ---- members

HRESULT CDocuvantCtrl::HitType(int32_t x, int32_t y, int32_t& hitType) const {
  // Set first, so each return below leaves a valid answer; the return value is S_OK with or
  // without a hit.
  hitType = kHitNothing;
  if (!d_->HasWords()) return S_OK;
  // A picture resolution of 0 takes the point as it is.
  const int64_t pic = d_->pictureDpi, text = d_->textDpi;
  // Converts a picture point to the text's resolution, with the product in 64 bits so that large
  // coordinates do not overflow: x of 100 at 200 dpi becomes 150 for text at 300.
  const gdi::Point p = pic > 0 ? gdi::Point{static_cast<int32_t>(x * text / pic),
                                            static_cast<int32_t>(y * text / pic)}
                               : gdi::Point{x, y};
  // The same search as in WordAtClient, but from a picture point, so scrolling and zoom play no
  // part.
  for (int32_t w = d_->words->GetFirstWord(); w <= d_->words->GetLastWord(); ++w)
    for (const auto& r : d_->words->GetWordRects(w))
      if (FromWord(r).Contains(p)) {
        hitType = kHitWord;
        return S_OK;
      }
  return S_OK;
}

}  // namespace Docuvant
