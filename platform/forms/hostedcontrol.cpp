// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/hostedcontrol.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/gdi/painterdc_p.h"
#include "platform/forms/qtconvert_p.h"
#include "platform/forms/stylepictures_p.h"

namespace zt::forms {
namespace {

// One flag shared by every hosted control in the process. It flips when a viewport sees the Scroll
// Lock key go down; the keyboard itself is never asked.
std::atomic<bool> gScrollLock{false};


// Built from a size, not from two corners: QRect counts its right and bottom as inside, which
// would make the result one pixel too large each way.
QRect ToQRect(const gdi::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Button mask of the mouse events: left 1, right 2, middle 4, so left and middle together give 5.
// The drop protocol below puts the middle button at 16 instead, so the two masks must not be
// mixed.
int ButtonsOf(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
         ((b & Qt::MiddleButton) ? 4 : 0);
}


// Key state of the drop protocol.
int DropKeyState(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  // Example: a left-button drag with Ctrl held gives 1 | 8 = 9. SimulateDrag decodes the same
  // bits, so a change here needs one there.
  return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
         ((m & Qt::ShiftModifier) ? 4 : 0) | ((m & Qt::ControlModifier) ? 8 : 0) |
         ((b & Qt::MiddleButton) ? 16 : 0) | ((m & Qt::AltModifier) ? 32 : 0);
}

// Effect mask used in both directions of a drag: copy 1, move 2, link 4. IgnoreAction has none of
// these bits and so yields 0.
int EffectsOf(Qt::DropActions a) {
  return ((a & Qt::CopyAction) ? 1 : 0) | ((a & Qt::MoveAction) ? 2 : 0) |
         ((a & Qt::LinkAction) ? 4 : 0);
}

// A handler may answer with several effects, but Qt takes one action. Move wins over copy and copy
// over link, so 3 becomes MoveAction.
Qt::DropAction ActionOf(int effect) {
  if (effect & 2) return Qt::MoveAction;
  if (effect & 1) return Qt::CopyAction;
  if (effect & 4) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// Default and Arrow both come out as the arrow, so this mapping cannot be inverted for Default;
// GetCursorShape asks the widget for that case first.
Qt::CursorShape QtShape(CursorShape s) {
  switch (s) {
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::SizeNeSw: return Qt::SizeBDiagCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeNwSe: return Qt::SizeFDiagCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::UpArrow: return Qt::UpArrowCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::No: return Qt::ForbiddenCursor;
    case CursorShape::ArrowWait: return Qt::BusyCursor;
    case CursorShape::Help: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

// Takes a copy of what is dragged, so the result outlives the mime data of the event. A null mime
// gives an empty DragData, never a null pointer, and URLs that are not local files are left out.
std::shared_ptr<const DragData> DataOf(const QMimeData* mime) {
  auto data = std::make_shared<DragData>();
  if (mime != nullptr) {
    data->hasText = mime->hasText();
    if (data->hasText) data->text = mime->text().toStdString();
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) data->files.push_back(url.toLocalFile().toStdString());
  }
  return data;
}

}  // namespace

// The window: an optional sunken edge around the client area (the
// viewport) and the two bars.
struct HostedControl::Window final : public QFrame {
  class Viewport;

  // Both are null until the HostedControl constructor has filled them and again after its
  // destructor, while Qt events may still come in. Name and Call check for that, so go through
  // them rather than using these directly.
  HostedControl* owner = nullptr;
  HostedControlHandler* handler = nullptr;
  Viewport* viewport = nullptr;
  // Index 0 is horizontal and 1 vertical, here and in ranges and trackPos.
  QScrollBar* bars[2] = {nullptr, nullptr};
  ScrollRange ranges[2];
  // True while code, not the user, moves a bar. Qt reports such moves as slider actions too, and
  // OnBarAction drops them while this is set.
  bool settingBars = false;
  bool clientEdge = false;
  // Caret, drawn over the control's painting.
  QRect caret;
  // Whether the caret is wanted, as against caretPhase, the half of the blink it is in. It is
  // painted when both are true and its rectangle is not empty.
  bool caretShown = false;
  bool caretPhase = true;
  QTimer caretTimer;
  // Contents of the drag now over the viewport, kept from its entering until it leaves or drops so
  // that each move need not extract them again.
  std::shared_ptr<const DragData> drag;
  Qt::MouseButtons simulatedButtons;  // held across simulated mouse events
  bool focused = false;               // as the last focus event said
  int trackPos[2] = {0, 0};           // where the thumb was dragged last

  Window();
  std::string Name(const char* event) const {
    return owner ? EventName(*owner, event) : std::string("HostedControl::") + event;
  }
  // The one way from the window to the handler. It runs f inside zt::Guard under the event's name
  // and does nothing without a handler, so results captured by reference must start out as the
  // "not handled" answer.
  template <class F>
  void Call(const char* event, F&& f) {
    if (handler) zt::Guard(Name(event), [&] { f(*handler); });
  }
  QScrollBar* Bar(ScrollBarKind k) const { return bars[k == ScrollBarKind::Vertical ? 1 : 0]; }
  ScrollRange& Range(ScrollBarKind k) { return ranges[k == ScrollBarKind::Vertical ? 1 : 0]; }
  // A bar is shown while the page is smaller than the whole extent. With min 0 and max 100, a page
  // of 20 shows it and a page of 100 hides it.
  bool BarShown(int i) const { return ranges[i].page < ranges[i].max - ranges[i].min; }
  void ApplyBar(ScrollBarKind k);
  // The ranges given (null: that bar as it is), laid out once if a bar
  // comes or goes.
  void SetRanges(const ScrollRange* horizontal, const ScrollRange* vertical, bool redraw);
  void Layout();
  void OnBarAction(ScrollBarKind k, int action);

 protected:
  // Moving the viewport in Layout is what brings the handler its OnSize, through the viewport's
  // own resizeEvent.
  void resizeEvent(QResizeEvent*) override { Layout(); }
  void paintEvent(QPaintEvent*) override {
    QStyleOptionFrame look;
    initStyleOption(&look);
    PaintFrameEdge(*this, look, frameWidth(), [this](QPainter& p) { drawFrame(&p); });
  }
};

// The client area. It turns Qt's events into handler calls and keeps the record of what still has
// to be painted. Mouse, keyboard, input method and drops all arrive here, not at the surrounding
// window.
class HostedControl::Window::Viewport final : public QWidget {
 public:
  explicit Viewport(Window* w) : QWidget(w), w_(w) {
    // Stops Qt from filling the background before a paint. paintEvent fills just the parts marked
    // in erase, which gives the erase argument of Invalidate its meaning.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt would send moves only while a button is held, and the handler would
    // miss plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  // Invalidated but not yet painted. HasInvalidArea and UpdateWindow rely on it, since Qt does not
  // expose its own pending region.
  QRegion dirty;
  // The part of dirty whose background is to be filled first. It stays within dirty: both grow,
  // shrink and are trimmed together.
  QRegion erase;

  // Positions are cut to whole pixels of the client area, so 12.7 becomes 12.
  void Deliver(MouseAction action, const QPointF& at, Qt::MouseButtons b,
               Qt::KeyboardModifiers m) {
    MouseInput in{action, static_cast<int>(at.x()), static_cast<int>(at.y()), ButtonsOf(b),
                  ShiftFlagsOf(static_cast<int>(m))};
    w_->Call("MouseEvent", [&](HostedControlHandler& h) { h.OnMouse(in); });
  }
  // Shared path for entering (kind 0), moving (1) and dropping (3); leaving has its own handler
  // call in dragLeaveEvent. Returns the effect agreed between handler and source, 0 for none.
  int Drag(int kind, QDropEvent* e) {
    const QPoint at = e->position().toPoint();
    // Entering takes a fresh copy of the contents. A later event makes one only if none is held.
    if (kind == 0 || !w_->drag) w_->drag = DataOf(e->mimeData());
    DragInput in{w_->drag, DropKeyState(e->buttons(), e->modifiers()), at.x(), at.y(),
                 EffectsOf(e->possibleActions())};
    int effect = 0;
    w_->Call("OLEDrag", [&](HostedControlHandler& h) {
      effect = kind == 0 ? h.OnDragEnter(in) : kind == 1 ? h.OnDragOver(in) : h.OnDrop(in);
    });
    // The answer is cut down to what the source offers: a handler that says 3 (copy or move) to a
    // source offering 1 ends up with copy.
    e->setDropAction(ActionOf(effect & in.effect));
    // Entering is accepted even when the handler allows nothing at that point, because Qt sends no
    // moves to a widget that refused the enter. The drop action then says "ignore", and a later
    // move to another spot can still allow the drop.
    if (kind == 0 || (effect & in.effect) != 0) {
      e->accept();
    } else {
      e->ignore();
    }
    if (kind == 3) w_->drag.reset();
    return effect & in.effect;
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    // An area can be exposed without having been marked for erasing, and the other way round, so
    // just the overlap is filled.
    const QRegion toErase = erase.intersected(e->region());
    for (const QRect& r : toErase) p.fillRect(r, palette().color(QPalette::Window));
    // Both regions are reduced before OnPaint runs. If the handler calls Invalidate while
    // painting, that new area then stays on record instead of being wiped out afterwards.
    erase -= e->region();
    dirty -= e->region();
    const QRect r = e->rect();
    // The handler draws straight through this painter. The bounds are the whole client area, not
    // the exposed part, which is set as the clip below.
    gdi::PainterDC dc(&p, logicalDpiX(), logicalDpiY(), depth() >= 24 ? 32 : depth(),
                      {0, 0, width(), height()});
    // QRect's right and bottom are the last pixel inside, the clip's are one past it. An area from
    // 0 with width 10 has right() 9 and so a clip edge of 10.
    dc.SetClipRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    w_->Call("Paint", [&](HostedControlHandler& h) { h.OnPaint(dc); });
    // A clip left over from the handler's drawing must not cut off the caret, which goes on last.
    p.setClipping(false);
    if (w_->caretShown && w_->caretPhase && !w_->caret.isEmpty()) {
      // XOR with white inverts the pixels beneath, so black turns white. The caret is taken away
      // by repainting its rectangle without it, not by a second inversion, which relies on OnPaint
      // redrawing that spot.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(w_->caret, Qt::white);
    }
  }
  void resizeEvent(QResizeEvent*) override {
    // What lay outside the client area as it now is will never be painted.
    dirty &= rect();
    erase &= rect();
    // Told after the regions were trimmed, so whatever the handler invalidates in answer is added
    // to regions that already fit the new size.
    w_->Call("Resize", [&](HostedControlHandler& h) { h.OnSize(width(), height()); });
  }
  void mousePressEvent(QMouseEvent* e) override {
    const MouseAction a = e->button() == Qt::RightButton    ? MouseAction::RightDown
                          : e->button() == Qt::MiddleButton ? MouseAction::MiddleDown
                                                            : MouseAction::LeftDown;
    // button() picks the action, while buttons() gives the state with this press already included:
    // the first left press delivers mask 1.
    Deliver(a, e->position(), e->buttons(), e->modifiers());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const MouseAction a = e->button() == Qt::RightButton    ? MouseAction::RightUp
                          : e->button() == Qt::MiddleButton ? MouseAction::MiddleUp
                                                            : MouseAction::LeftUp;
    // The released button is already gone from buttons(), so letting go of the last one delivers
    // mask 0.
    Deliver(a, e->position(), e->buttons(), e->modifiers());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Qt sends the double click in place of the second press. There is a double-click action for
    // the left button alone; for the others it is passed on as another press, so that every
    // release still has its press before it.
    const MouseAction a = e->button() == Qt::LeftButton    ? MouseAction::LeftDoubleClick
                          : e->button() == Qt::RightButton ? MouseAction::RightDown
                                                           : MouseAction::MiddleDown;
    Deliver(a, e->position(), e->buttons(), e->modifiers());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Deliver(MouseAction::Move, e->position(), e->buttons(), e->modifiers());
  }
  void wheelEvent(QWheelEvent* e) override {
    // Carries position, buttons and modifiers for the wheel call. Its action is just Move, as no
    // button changed.
    MouseInput at{MouseAction::Move, static_cast<int>(e->position().x()),
                  static_cast<int>(e->position().y()), ButtonsOf(e->buttons()),
                  ShiftFlagsOf(static_cast<int>(e->modifiers()))};
    const int delta = e->angleDelta().y();
    w_->Call("MouseWheel", [&](HostedControlHandler& h) { h.OnWheel(delta, at); });
    // Accepted whatever the handler did, so the wheel does not go on to scroll a parent widget.
    e->accept();
  }
  // Tab has to be caught here: QWidget::event turns it into a focus change before keyPressEvent
  // would be called. The handler is asked first about Tab (9) and Enter (13); if it declines, the
  // key takes Qt's usual way, and Enter then arrives in keyPressEvent.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int code = VirtualKeyOf(k->key());
      if (code == 9 || code == 13) {
        const int shift = ShiftFlagsOf(static_cast<int>(k->modifiers()));
        bool taken = false;
        w_->Call("TranslateAccelerator",
                 [&](HostedControlHandler& h) { taken = h.OnTranslateAccelerator(code, shift); });
        if (taken) {
          e->accept();
          return true;
        }
      }
    }
    return QWidget::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const int code = VirtualKeyOf(e->key());
    // Repeats are skipped, or holding the key down would flip the state over and over.
    if (code == kVkScrollLock && !e->isAutoRepeat()) gScrollLock = !gScrollLock;
    const int shift = ShiftFlagsOf(static_cast<int>(e->modifiers()));
    bool handled = false;
    // A key without a virtual key code raises no KeyDown, but the text it types is still delivered
    // below.
    if (code != 0) {
      w_->Call("KeyDown", [&](HostedControlHandler& h) { handled = h.OnKeyDown(code, shift); });
    }
    // Characters come after the KeyDown and are whole code points, so one outside the basic plane
    // is a single OnChar call rather than two surrogates. The key counts as handled if either the
    // key call or one of the character calls took it.
    const QString text = e->text();
    for (const uint cp : text.toUcs4()) {
      // Ctrl with a key of no control character (Ctrl+`) brings a NUL:
      // that key types nothing.
      if (cp == 0) continue;
      bool taken = false;
      w_->Call("KeyPress", [&](HostedControlHandler& h) { taken = h.OnChar(cp); });
      handled = handled || taken;
    }
    if (handled) {
      e->accept();
    } else {
      e->ignore();  // the form's keys (Enter, Esc) and the container's KeyDown
    }
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    // The handler sees repeated KeyDowns for a held key but a single KeyUp at its real release.
    if (e->isAutoRepeat()) return;
    const int code = VirtualKeyOf(e->key());
    bool handled = false;
    const int shift = ShiftFlagsOf(static_cast<int>(e->modifiers()));
    if (code != 0)
      w_->Call("KeyUp", [&](HostedControlHandler& h) { handled = h.OnKeyUp(code, shift); });
    if (!handled) e->ignore();
  }
  // Committed text alone is passed on, one OnChar for each code point and without a KeyDown. Text
  // still being composed is not reported.
  void inputMethodEvent(QInputMethodEvent* e) override {
    for (const uint cp : e->commitString().toUcs4())
      w_->Call("KeyPress", [&](HostedControlHandler& h) { h.OnChar(cp); });
    e->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
    // Tells the input method where its window belongs, next to the caret in viewport coordinates.
    if (q == Qt::ImCursorRectangle) return w_->caret;
    if (q == Qt::ImEnabled) return true;
    return QWidget::inputMethodQuery(q);
  }
  // A pop-up menu leaves the keyboard where it was: its opening and
  // closing are no focus change for the control (a note being typed in
  // keeps it for the menu's commands).
  void focusInEvent(QFocusEvent* e) override {
    // Matches the skipped loss in focusOutEvent. Focus that arrives after a menu while the control
    // did not have it before is still reported.
    if (e->reason() == Qt::PopupFocusReason && w_->focused) return;
    w_->focused = true;
    w_->Call("GotFocus", [&](HostedControlHandler& h) { h.OnSetFocus(); });
    // The keyboard is the viewport's, so the window's own focus watcher
    // never hears of it: the control's focus events are raised here.
    if (w_->owner && w_->owner->GotFocus) zt::Guard(w_->Name("GotFocus"), w_->owner->GotFocus);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // focused stays true here on purpose: it is what lets focusInEvent recognise the return from
    // the menu, and HasKeyboardFocus goes on answering true meanwhile.
    if (e->reason() == Qt::PopupFocusReason) return;
    w_->focused = false;
    w_->Call("LostFocus", [&](HostedControlHandler& h) { h.OnKillFocus(); });
    if (w_->owner && w_->owner->LostFocus) zt::Guard(w_->Name("LostFocus"), w_->owner->LostFocus);
  }
  void dragEnterEvent(QDragEnterEvent* e) override { Drag(0, e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Drag(1, e); }
  void dragLeaveEvent(QDragLeaveEvent*) override {
    w_->Call("OLEDragLeave", [&](HostedControlHandler& h) { h.OnDragLeave(); });
    // The contents are released after the handler was told. Dropping does the same in Drag, so no
    // drag leaves its data behind for the next.
    w_->drag.reset();
  }
  void dropEvent(QDropEvent* e) override { Drag(3, e); }

 private:
  Window* w_;
};

HostedControl::Window::Window() {
  setFrameStyle(QFrame::NoFrame);
  viewport = new Viewport(this);
  // Focus given to the window goes on to the viewport, where the key events are handled.
  setFocusProxy(viewport);
  for (int i = 0; i < 2; ++i) {
    const auto kind = i == 1 ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal;
    bars[i] = new QScrollBar(i == 1 ? Qt::Vertical : Qt::Horizontal, this);
    // Clicking a bar must not take the keyboard away from the viewport.
    bars[i]->setFocusPolicy(Qt::NoFocus);
    bars[i]->setStyle(ScrollBarPictureStyle());
    bars[i]->hide();
    // This signal comes after the slider position was moved but before it becomes the bar's value,
    // which gives OnBarAction the chance to put another position in its place.
    QObject::connect(bars[i], &QAbstractSlider::actionTriggered, this,
                     [this, kind](int action) { OnBarAction(kind, action); });
    // End of a thumb drag. The position comes from trackPos, because OnBarAction sets the slider
    // back to the control's own position after each move. ApplyBar then shows whatever the handler
    // settled on.
    QObject::connect(bars[i], &QAbstractSlider::sliderReleased, this, [this, kind] {
      const int pos = trackPos[kind == ScrollBarKind::Vertical ? 1 : 0];
      Call("Scroll",
           [&](HostedControlHandler& h) { h.OnScroll(kind, kScrollThumbPosition, pos); });
      ApplyBar(kind);
    });
  }
  // The flash time covers a full blink, on and off, so one phase is half of it: 1000 ms gives 500.
  // With blinking turned off in the system (0 or less) the interval is 500 all the same.
  caretTimer.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2
                                                             : 500);
  QObject::connect(&caretTimer, &QTimer::timeout, this, [this] {
    caretPhase = !caretPhase;
    // Repaints the caret's rectangle alone; the handler's OnPaint runs for that area at each
    // blink.
    viewport->update(caret);
  });
}

void HostedControl::Window::ApplyBar(ScrollBarKind k) {
  QScrollBar* bar = Bar(k);
  const ScrollRange& r = Range(k);
  // Setting the slider position makes a tracking bar report a move. Without the flag OnBarAction
  // would pass that on to the handler as a scroll by the user.
  settingBars = true;
  // Qt's maximum is the last position the slider can reach, while the range's max is the end of
  // the contents. Min 0, max 100 and page 20 therefore give a slider from 0 to 80. A page larger
  // than the extent would turn the range round, hence the lower bound.
  bar->setRange(r.min, std::max(r.min, r.max - r.page));
  bar->setPageStep(std::max(r.page, 1));
  // An eighth of a page, but at least 1: a page of 40 gives 5, and a page of 5 would give 0.
  bar->setSingleStep(std::max(r.page / 8, 1));
  bar->setValue(r.pos);
  bar->setSliderPosition(r.pos);
  settingBars = false;
}

void HostedControl::Window::SetRanges(const ScrollRange* horizontal, const ScrollRange* vertical,
                                      bool redraw) {
  const ScrollRange* given[2] = {horizontal, vertical};
  bool relayout = false;
  for (int i = 0; i < 2; ++i) {
    if (!given[i]) continue;
    // Visibility is compared before and after storing the range. A change of position or of a page
    // that leaves the bar as it was costs no layout, and two bars changing at once cost a single
    // one.
    const bool wasShown = BarShown(i);
    ranges[i] = *given[i];
    ApplyBar(i == 1 ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal);
    relayout = relayout || wasShown != BarShown(i);
  }
  if (relayout) Layout();
  if (redraw)
    for (int i = 0; i < 2; ++i)
      if (given[i]) bars[i]->update();
}

// Divides the inside of the frame between bars and viewport. Example: 200 by 100 with a vertical
// bar 16 wide gives a viewport of 184 by 100 and the bar at x 184. With both bars shown, the
// corner where they meet belongs to neither.
void HostedControl::Window::Layout() {
  const QRect inside = contentsRect();
  const int vw = ScrollBarWidth(), hh = ScrollBarHeight();
  const bool showH = BarShown(0), showV = BarShown(1);
  // A window smaller than its bars leaves a client area of 0, not a negative one.
  const int w = std::max(inside.width() - (showV ? vw : 0), 0);
  const int h = std::max(inside.height() - (showH ? hh : 0), 0);
  // Placed before they are shown: a bar shown first is sized to its hint
  // and then moved and sized again while it shows.
  if (showH) bars[0]->setGeometry(inside.left(), inside.top() + h, w, hh);
  if (showV) bars[1]->setGeometry(inside.left() + w, inside.top(), vw, h);
  bars[0]->setVisible(showH);
  bars[1]->setVisible(showV);
  // Last: the control answers the client area's resize, and may set its
  // bars and so lay them out again from within it; nothing here may then
  // undo that lay-out with the bars as they were.
  viewport->setGeometry(inside.left(), inside.top(), w, h);
}

// Turns an action of the user on a bar into a scroll request. The bar does not scroll anything by
// itself: the handler has to store a new position through SetScrollPos or SetScrollRange for the
// thumb to stay moved.
void HostedControl::Window::OnBarAction(ScrollBarKind k, int action) {
  if (settingBars) return;
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = kScrollLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = kScrollLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kScrollPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kScrollPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = kScrollTop; break;
    case QAbstractSlider::SliderToMaximum: code = kScrollBottom; break;
    case QAbstractSlider::SliderMove: code = kScrollThumbTrack; break;
    default: return;
  }
  // Only the thumb requests carry a position; the others the current one.
  int pos = Range(k).pos;
  // At this point the slider stands where the user dragged it. The place is remembered too, since
  // it is needed again when the thumb is released and the slider has been set back by then.
  if (code == kScrollThumbTrack) pos = trackPos[k == ScrollBarKind::Vertical ? 1 : 0] =
                                     Bar(k)->sliderPosition();
  Call("Scroll", [&](HostedControlHandler& h) { h.OnScroll(k, code, pos); });
  // The bar shows what the control decided, never its own step.
  settingBars = true;
  // Must happen inside this slot: once it returns, Qt takes the slider position as the bar's
  // value, so restoring it here cancels the step Qt had prepared. The range is read again because
  // the handler may have changed it.
  Bar(k)->setSliderPosition(Range(k).pos);
  settingBars = false;
}

// ---- the control

HostedControl::HostedControl(Form& form, std::string name, HostedControlHandler* handler,
                             Control* container)
    : Control(MakeControlImpl(form, std::move(name), new Window, container)),
      window_(static_cast<Window*>(Internals().widget.data())) {
  // Linked after the base class is built, so events during construction find no owner or handler
  // and are dropped.
  window_->owner = this;
  window_->handler = handler;
}

HostedControl::~HostedControl() {
  // window_ is a plain pointer to this widget. If the widget has already been destroyed, nothing
  // may be touched through it.
  if (Internals().widget) {
    // A window with the focus loses it now, while all of it still stands:
    // taking the widget down would report the loss from a half-destroyed
    // window.
    if (window_->viewport->hasFocus()) window_->viewport->clearFocus();
    // The last call the handler gets. It must come before the links are cut below, since Call
    // skips a null handler, and after the focus loss, which is still reported to it.
    window_->Call("Destroy", [](HostedControlHandler& h) { h.OnDestroy(); });
    window_->handler = nullptr;
    window_->owner = nullptr;
  }
}

// Null is allowed and silences the window, as Call then skips every event.
void HostedControl::SetHandler(HostedControlHandler* handler) { window_->handler = handler; }

// From the window's geometry, which is current also while the form is
// hidden (the viewport follows when the window is shown).
int HostedControl::ClientWidth() const {
  return std::max(FullClientWidth() - (window_->BarShown(1) ? ScrollBarWidth() : 0), 0);
}
// The horizontal bar takes height and the vertical one width, hence the index 0 here and 1 above.
int HostedControl::ClientHeight() const {
  return std::max(FullClientHeight() - (window_->BarShown(0) ? ScrollBarHeight() : 0), 0);
}
int HostedControl::FullClientWidth() const { return window_->contentsRect().width(); }
int HostedControl::FullClientHeight() const { return window_->contentsRect().height(); }
int HostedControl::ScrollBarWidth() {
  // The 16 applies only when the application has no style to ask.
  return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}
int HostedControl::ScrollBarHeight() { return ScrollBarWidth(); }
int HostedControl::LogicalDpiX() const { return window_->viewport->logicalDpiX(); }
int HostedControl::LogicalDpiY() const { return window_->viewport->logicalDpiY(); }
int HostedControl::ColourDepth() const { return window_->viewport->depth(); }

// A null area means the whole client area; a given one is cut to it, and nothing happens if no
// pixel remains. The paint itself comes later from the event loop, but the area counts as invalid
// at once.
void HostedControl::Invalidate(const gdi::Rect* area, bool erase) {
  auto* v = window_->viewport;
  const QRect r = area ? ToQRect(*area).intersected(v->rect()) : v->rect();
  if (r.isEmpty()) return;
  v->dirty += r;
  if (erase) v->erase += r;
  v->update(r);
}

// Paints the pending area before returning instead of waiting for the event loop. A viewport that
// is not visible keeps its area pending.
void HostedControl::UpdateWindow() {
  auto* v = window_->viewport;
  if (v->dirty.isEmpty() || !v->isVisible()) return;
  v->repaint(v->dirty);
}

bool HostedControl::HasInvalidArea() const { return !window_->viewport->dirty.isEmpty(); }

void HostedControl::SetScrollRange(ScrollBarKind bar, const ScrollRange& range, bool redraw) {
  const bool vertical = bar == ScrollBarKind::Vertical;
  // Null leaves the other bar untouched. To change both, SetScrollRanges saves a layout.
  window_->SetRanges(vertical ? nullptr : &range, vertical ? &range : nullptr, redraw);
}

void HostedControl::SetScrollRanges(const ScrollRange& horizontal, const ScrollRange& vertical,
                                    bool redraw) {
  window_->SetRanges(&horizontal, &vertical, redraw);
}

ScrollRange HostedControl::GetScrollRange(ScrollBarKind bar) const { return window_->Range(bar); }

// The position is stored as given; the bar alone limits it. With range 0 to 100 and page 20, a
// position of 95 puts the thumb at 80, yet GetScrollRange returns 95.
void HostedControl::SetScrollPos(ScrollBarKind bar, int32_t pos, bool redraw) {
  ScrollRange r = window_->Range(bar);
  r.pos = pos;
  SetScrollRange(bar, r, redraw);
}

void HostedControl::SetClientEdge(bool on) {
  window_->clientEdge = on;
  window_->setFrameStyle(on ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  window_->setLineWidth(on ? 2 : 0);
  // The frame width changes the inside without any resize event, so the layout has to be asked for
  // here.
  window_->Layout();
}
bool HostedControl::HasClientEdge() const { return window_->clientEdge; }

// Follows the focus events rather than Qt's own focus, so it stays true while a pop-up menu is
// open and follows SimulateFocus.
bool HostedControl::HasKeyboardFocus() const { return window_->focused; }
void HostedControl::TakeFocus() { window_->viewport->setFocus(Qt::OtherFocusReason); }

namespace {
bool TakesTab(const Control* c) {
  const QWidget* w = c->Internals().widget;
  // Asks isHidden rather than isVisible, so a control counts even while its form is not shown.
  return w && w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus);
}
}  // namespace

bool HostedControl::FormHasOtherTabStop() const {
  for (const Control* c : Parent().Controls())
    if (c != this && TakesTab(c)) return true;
  return false;
}

// Lets the form act on Enter or Tab on the control's behalf. Returns false if the form had no use
// for the key, so that the caller can still treat it as its own.
bool HostedControl::PassKeyToContainer(int keyCode, int shift) {
  if (keyCode == 13) {
    // Without a default button Enter means nothing to the form and is handed back.
    if (!Parent().Internals().DefaultButton()) return false;
    PressDefaultOrCancel(Parent(), 13);
    return true;
  }
  if (keyCode != 9) return false;
  const auto& all = Parent().Controls();
  const auto self = std::find(all.begin(), all.end(), this);
  if (self == all.end()) return false;
  const auto n = static_cast<std::ptrdiff_t>(all.size());
  const std::ptrdiff_t at = self - all.begin();
  const std::ptrdiff_t step = (shift & 1) ? -1 : 1;
  // Goes round the other controls once, backwards with Shift, and never comes back to this one.
  // The double modulo keeps the index positive: with 4 controls, from index 0 backwards, -1 % 4 is
  // -1, and (-1 + 4) % 4 is 3.
  for (std::ptrdiff_t i = 1; i < n; ++i) {
    Control* c = all[static_cast<std::size_t>(((at + step * i) % n + n) % n)];
    if (TakesTab(c)) {
      c->Internals().widget->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

void HostedControl::SetCapture() { window_->viewport->grabMouse(); }
void HostedControl::ReleaseCapture() {
  // Releases only a grab of this viewport, so one held by another widget is left alone.
  if (HasCapture()) window_->viewport->releaseMouse();
}
bool HostedControl::HasCapture() const { return QWidget::mouseGrabber() == window_->viewport; }

void HostedControl::SetCursorShape(CursorShape shape) {
  if (shape == CursorShape::Default) {
    // Unsetting lets the viewport show its parent's cursor again, unlike setting an arrow
    // explicitly.
    window_->viewport->unsetCursor();
  } else {
    window_->viewport->setCursor(QtShape(shape));
  }
}

CursorShape HostedControl::GetCursorShape() const {
  // The attribute is set by setCursor and cleared by unsetCursor. That is how Default is told from
  // an explicit arrow.
  if (!window_->viewport->testAttribute(Qt::WA_SetCursor)) return CursorShape::Default;
  const Qt::CursorShape shown = window_->viewport->cursor().shape();
  for (CursorShape s : {CursorShape::Arrow, CursorShape::Cross, CursorShape::IBeam, CursorShape::SizeAll,
                        CursorShape::SizeNeSw, CursorShape::SizeNS, CursorShape::SizeNwSe,
                        CursorShape::SizeWE, CursorShape::UpArrow, CursorShape::Wait, CursorShape::No,
                        CursorShape::ArrowWait, CursorShape::Help})
    if (QtShape(s) == shown) return s;
  // Reached with a cursor made from a bitmap, whose shape matches none of the list.
  return CursorShape::Default;
}

void HostedControl::SetCustomCursor(const gdi::Bitmap& image, gdi::Point hotSpot) {
  if (image.IsEmpty()) {
    window_->viewport->unsetCursor();
    return;
  }
  window_->viewport->setCursor(
      QCursor(QPixmap::fromImage(gdi::WrapBitmap(image).copy()), hotSpot.x, hotSpot.y));
}

gdi::Point HostedControl::CursorPos() const {
  // Relative to the client area's corner, so values are negative or beyond its size when the
  // pointer is elsewhere.
  const QPoint p = window_->viewport->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

gdi::Point HostedControl::ScreenToClient(gdi::Point screen) const {
  const QPoint p = window_->viewport->mapFromGlobal(QPoint(screen.x, screen.y));
  return {p.x(), p.y()};
}

gdi::Point HostedControl::ClientToScreen(gdi::Point client) const {
  const QPoint p = window_->viewport->mapToGlobal(QPoint(client.x, client.y));
  return {p.x(), p.y()};
}

void HostedControl::SetCursorPos(gdi::Point client) {
  QCursor::setPos(window_->viewport->mapToGlobal(QPoint(client.x, client.y)));
}

void HostedControl::CreateCaret(int width, int height) {
  // Keeps the place and changes the size alone, to at least one pixel each way. Nothing appears
  // until ShowCaret(true).
  window_->caret = QRect(window_->caret.topLeft(), QSize(std::max(width, 1), std::max(height, 1)));
}
void HostedControl::SetCaretPos(gdi::Point client) {
  // The old place is repainted as well as the new, or the caret would stay behind where it was.
  window_->viewport->update(window_->caret);
  window_->caret.moveTo(client.x, client.y);
  window_->viewport->update(window_->caret);
}
void HostedControl::ShowCaret(bool show) {
  window_->caretShown = show;
  // Starts in the visible half, so a caret just shown can be seen at once instead of after the
  // first tick.
  window_->caretPhase = true;
  if (show) {
    window_->caretTimer.start();
  } else {
    window_->caretTimer.stop();
  }
  window_->viewport->update(window_->caret);
}
void HostedControl::DestroyCaret() {
  // Hidden before the rectangle is cleared: ShowCaret needs it to know what to repaint.
  ShowCaret(false);
  window_->caret = QRect();
}

void HostedControl::AcceptDrops(bool accept) { window_->viewport->setAcceptDrops(accept); }

bool HostedControl::ScrollLockOn() { return gScrollLock; }
int HostedControl::WheelScrollLines() { return QApplication::wheelScrollLines(); }

// ---- test drivers

gdi::Bitmap HostedControl::Paint(const gdi::Rect* area) {
  gdi::Bitmap out;
  PaintInto(out, area);
  return out;
}

void HostedControl::PaintInto(gdi::Bitmap& into, const gdi::Rect* area) {
  // While the form is hidden no resize has reached the window, so the viewport may still have an
  // old size. Laying out first makes the picture fit the present one.
  window_->Layout();
  auto* v = window_->viewport;
  // A bitmap of the right size is reused, so with an area given, the pixels outside it keep their
  // former contents.
  if (into.Width() != v->width() || into.Height() != v->height())
    into = gdi::Bitmap(v->width(), v->height());
  // The image works on the bitmap's own pixels, so what render draws is in the caller's bitmap
  // without copying back.
  QImage image = gdi::WrapBitmap(into, v->logicalDpiX(), v->logicalDpiY());
  const QRegion region = area ? QRegion(ToQRect(*area)) : QRegion(v->rect());
  // With empty flags neither the window background nor child widgets are drawn, so a ChildEdit
  // does not show up in the result.
  v->render(&image, QPoint(), region, QWidget::RenderFlags());
}

// Sends a real Qt event, so a simulated click takes the same way through the viewport to OnMouse
// as one by the user. Positions are in client coordinates.
void HostedControl::SimulateMouse(MouseAction action, int x, int y, int shift) {
  auto* v = window_->viewport;
  Qt::MouseButtons& held = window_->simulatedButtons;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  switch (action) {
    case MouseAction::LeftDown: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case MouseAction::LeftUp: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case MouseAction::LeftDoubleClick: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case MouseAction::RightDown: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case MouseAction::RightUp: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case MouseAction::MiddleDown: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case MouseAction::MiddleUp: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    default: break;
  }
  // Updated before the event is built, as Qt counts a pressed button in and a released one out.
  // LeftDown, Move, LeftUp thus deliver the masks 1, 1, 0, and RightDown while left is held gives
  // 3.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
  Qt::KeyboardModifiers mods;
  // Shift flags here and in the other drivers: 1 Shift, 2 Ctrl, 4 Alt.
  if (shift & 1) mods |= Qt::ShiftModifier;
  if (shift & 2) mods |= Qt::ControlModifier;
  if (shift & 4) mods |= Qt::AltModifier;
  const QPointF local(x, y);
  QMouseEvent event(type, local, v->mapToGlobal(local), button, held, mods);
  QApplication::sendEvent(v, &event);
}

void HostedControl::SimulateWheel(int delta, int x, int y, int shift) {
  auto* v = window_->viewport;
  Qt::KeyboardModifiers mods;
  if (shift & 1) mods |= Qt::ShiftModifier;
  if (shift & 2) mods |= Qt::ControlModifier;
  const QPointF local(x, y);
  // The delta goes in as the vertical angle, which is the value wheelEvent reads; the pixel delta
  // stays empty.
  QWheelEvent event(local, v->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(v, &event);
}

namespace {
int QtKeyOf(int code) {
  const int key = QtKeyOfVirtualKey(code);
  // A code with no Qt key is sent as the unknown key rather than as 0.
  return key != 0 ? key : Qt::Key_unknown;
}
}  // namespace

void HostedControl::SimulateKey(int keyCode, int shift, bool down) {
  Qt::KeyboardModifiers mods;
  if (shift & 1) mods |= Qt::ShiftModifier;
  if (shift & 2) mods |= Qt::ControlModifier;
  if (shift & 4) mods |= Qt::AltModifier;
  int key = QtKeyOf(keyCode);
  // Qt reports Shift+Tab as a key of its own, so the simulation has to do the same.
  if (key == Qt::Key_Tab && (shift & 1)) key = Qt::Key_Backtab;
  QString text;
  // Enter and Backspace bring their control character, so they cause an OnChar after the KeyDown.
  // Other keys are sent without text; use SimulateText for typing.
  if (keyCode == 13) text = "\r";
  if (keyCode == 8) text = "\b";
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
  // As delivered while the control has the keyboard focus.
  QApplication::sendEvent(window_->viewport, &event);
}

void HostedControl::SimulateText(const std::string& utf8) {
  // Sent as committed input-method text, so each code point reaches OnChar with no key events
  // around it.
  QInputMethodEvent event;
  event.setCommitString(QString::fromStdString(utf8));
  QApplication::sendEvent(window_->viewport, &event);
}

// Works the bar itself, so the request passes through OnBarAction like one by the user. The
// position matters for thumb tracking alone.
void HostedControl::SimulateScroll(ScrollBarKind bar, int code, int position) {
  QScrollBar* b = window_->Bar(bar);
  switch (code) {
    case kScrollLineUp: b->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case kScrollLineDown: b->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case kScrollPageUp: b->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case kScrollPageDown: b->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case kScrollThumbTrack:
      // The slider must be down first, because Qt signals a release only for a slider that was
      // held, and that signal sends the final thumb position.
      b->setSliderDown(true);
      b->setSliderPosition(position);  // tracking: a thumb-track request
      b->setSliderDown(false);         // release: the thumb-position request
      break;
    default: break;
  }
}

int HostedControl::DragText(const std::string& text) {
  // The drag belongs to the viewport, which lets it go when it ends.
  auto* drag = new QDrag(window_->viewport);
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(text));
  drag->setMimeData(mime);
  // Blocks in the drag's own event loop until the user drops or cancels. The source offers copying
  // alone, so the result is 1 or 0.
  return EffectsOf(drag->exec(Qt::CopyAction));
}

// The effect argument is what the source offers, and the result is what the control agreed to.
// Kinds are 0 enter, 1 move and 2 leave; other values drop.
int HostedControl::SimulateDrag(int kind, const DragData& data, int x, int y, int keyState,
                                int effect) {
  auto* v = static_cast<Window::Viewport*>(window_->viewport);
  // Lives on the stack, which is enough: events are handled before sendEvent returns, and the
  // viewport keeps its own copy of the contents.
  QMimeData mime;
  if (data.hasText) mime.setText(QString::fromStdString(data.text));
  QList<QUrl> urls;
  for (const auto& f : data.files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
  if (!urls.isEmpty()) mime.setUrls(urls);
  Qt::DropActions actions;
  if (effect & 1) actions |= Qt::CopyAction;
  if (effect & 2) actions |= Qt::MoveAction;
  if (effect & 4) actions |= Qt::LinkAction;
  Qt::MouseButtons buttons;
  if (keyState & 1) buttons |= Qt::LeftButton;
  if (keyState & 2) buttons |= Qt::RightButton;
  if (keyState & 16) buttons |= Qt::MiddleButton;
  Qt::KeyboardModifiers mods;
  if (keyState & 4) mods |= Qt::ShiftModifier;
  if (keyState & 8) mods |= Qt::ControlModifier;
  if (keyState & 32) mods |= Qt::AltModifier;
  const QPoint at(x, y);
  if (kind == 2) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(v, &leave);
    return 0;
  }
  if (kind == 0) {
    QDragEnterEvent e(at, actions, &mime, buttons, mods);
    QApplication::sendEvent(v, &e);
    // Entering is accepted even when nothing is allowed; the action is then "ignore", which gives
    // 0 here.
    return e.isAccepted() ? EffectsOf(e.dropAction()) : 0;
  }
  if (kind == 1) {
    QDragMoveEvent e(at, actions, &mime, buttons, mods);
    QApplication::sendEvent(v, &e);
    return e.isAccepted() ? EffectsOf(e.dropAction()) : 0;
  }
  QDropEvent e(QPointF(at), actions, &mime, buttons, mods);
  QApplication::sendEvent(v, &e);
  return e.isAccepted() ? EffectsOf(e.dropAction()) : 0;
}

void HostedControl::SimulateFocus(bool in) {
  // Reports a focus change without moving the real focus. The reason is not that of a pop-up menu,
  // so the viewport does not skip it.
  QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(window_->viewport, &event);
}

// ---- an edit box on the client area

namespace {

// The zone of a point of a box w by h: a column and a row of three, the
// outer strips 5 pixels wide; the hit-test codes of the window system.
int EditZone(int x, int y, int w, int h) {
  // In a box of 100 by 50, the point (2, 20) falls in column 0 and row 1 and gives 10, the point
  // (50, 20) gives 1 and (2, 2) gives 13. The left and top tests come first and so win in a very
  // small box.
  const int col = x <= 4 ? 0 : x >= w - 4 ? 2 : 1;
  const int row = y <= 4 ? 0 : y >= h - 4 ? 2 : 1;
  static constexpr int kCodes[3][3] = {{13, 12, 14}, {10, 1, 11}, {16, 15, 17}};
  return kCodes[row][col];
}

// The caret a box draws over its edit in place of the edit's own: its
// size (empty: the edit's own caret), colour and blink phase.
struct BoxCaret {
  QSize size;
  QColor colour = Qt::black;
  bool phase = true;
  // There is no separate flag: clearing the size is what turns the box's caret off.
  bool On() const { return !size.isEmpty(); }
};

// Draws no text cursor: a single-line edit takes its caret's width from
// its style.
struct NoCaretStyle final : public QProxyStyle {
  int pixelMetric(PixelMetric m, const QStyleOption* o = nullptr, const QWidget* w = nullptr) const override {
    return m == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(m, o, w);
  }
};

// The edits, each drawing the box's caret after its own painting.  The
// caret's top-left in the edit's paint target (the edit, or the viewport
// of the multi-line one).
struct CaretLineEdit final : public QLineEdit {
  CaretLineEdit(QWidget* parent, const BoxCaret& c) : QLineEdit(parent), caret(c) {}
  // The line control pads its cursor rectangle by 5 pixels on the left.
  QPoint CaretAt() const { return cursorRect().topLeft() + QPoint(5, 0); }
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    if (!caret.On() || !caret.phase) return;
    QPainter p(this);
    p.fillRect(QRect(CaretAt(), caret.size), caret.colour);
  }
  // Refers to the caret inside the Box, so the edit must be deleted before the Box's members are.
  const BoxCaret& caret;
};

// A multi-line box whose side margins can be set.
struct MarginEdit final : public QPlainTextEdit {
  MarginEdit(QWidget* parent, const BoxCaret& c) : QPlainTextEdit(parent), caret(c) {}
  using QPlainTextEdit::setViewportMargins;
  // Works the caret's place out from the text layout: the origin of the paragraph plus the
  // cursor's x within its line. Falls back on Qt's cursor rectangle when there is no layout or
  // line to ask.
  QPoint CaretAt() const {
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const QTextLayout* layout = block.layout();
    if (!layout) return cursorRect().topLeft();
    // The layout counts from the start of its own paragraph: document position 15 in one that
    // begins at 12 is 3.
    const int at = c.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(at);
    if (!line.isValid()) return cursorRect().topLeft();
    return (origin + QPointF(line.cursorToX(at), line.y())).toPoint();
  }
  void paintEvent(QPaintEvent* e) override {
    QPlainTextEdit::paintEvent(e);
    if (!caret.On() || !caret.phase) return;
    QPainter p(viewport());
    p.fillRect(QRect(CaretAt(), caret.size), caret.colour);
  }
  const BoxCaret& caret;
};

}  // namespace

// The widget behind a ChildEdit: a frame around either a single-line or a multi-line edit,
// replaced by Make when the kind changes. Font, colours, margins and caret are held here so that
// they survive the replacement. The viewport is its parent and may destroy it first, so the
// destructor clears the ChildEdit's pointer through self_.
struct ChildEdit::Box final : public QWidget {
  Box(QWidget* parent, bool multi, ChildEditHandler& h, Box** self) : QWidget(parent), handler(h), self_(self) {
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    QObject::connect(&blink, &QTimer::timeout, this, [this] {
      caret.phase = !caret.phase;
      // Just the caret's rectangle is repainted. The timer does not run until CreateCaret starts
      // it.
      PaintTarget()->update(CaretInTarget());
    });
    Make(multi);
  }
  ~Box() override {
    // Keeps events sent while the edit is being destroyed, such as a focus loss, from reaching the
    // handler.
    if (edit) edit->removeEventFilter(this);
    delete edit;  // before the caret and the style it paints with
    edit = nullptr;
    *self_ = nullptr;
  }

  // Builds the edit, from the constructor with none there yet and later to change its kind. Text
  // and look carry over; the selection, the undo history and the focus do not.
  void Make(bool multi) {
    const std::string kept = edit ? TextOf() : std::string();
    delete edit;
    multiline = multi;
    if (multi) {
      auto* e = new MarginEdit(this, caret);
      e->setLineWrapMode(QPlainTextEdit::NoWrap);
      e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // Removes the document's own inset, so the distance at the sides comes from the margins set
      // in ApplyLook.
      e->document()->setDocumentMargin(0);
      e->setFrameStyle(QFrame::NoFrame);
      QObject::connect(e, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
      edit = e;
    } else {
      auto* e = new CaretLineEdit(this, caret);
      e->setFrame(false);
      QObject::connect(e, &QLineEdit::textChanged, this, [this] { Changed(); });
      edit = e;
    }
    edit->installEventFilter(this);
    // Mouse events of a multi-line edit go to its inner viewport, which needs the filter as well.
    if (auto* pe = qobject_cast<QPlainTextEdit*>(edit)) pe->viewport()->installEventFilter(this);
    edit->setMouseTracking(true);
    setFocusProxy(edit);
    // Putting the old text back is no change by the user, so OnEditChanged is held off.
    quiet = true;
    SetTextOf(kept);
    quiet = false;
    ApplyLook();
    // A caret created for the former edit stays in force: the new one's own is switched off if the
    // box draws one.
    NativeCaret(!caret.On());
    Place();
    // Qt does not show a child by itself when it is added to a parent already on screen.
    edit->show();
  }
  // Where the edit paints, and the caret's place there and on the box's
  // window.
  QWidget* PaintTarget() const {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(edit)) return pe->viewport();
    return edit;
  }
  QPoint CaretTopLeft() const {
    // A dynamic_cast, since this struct has no meta-object of its own for qobject_cast to find.
    if (auto* e = dynamic_cast<CaretLineEdit*>(edit)) return e->CaretAt();
    return static_cast<MarginEdit*>(edit)->CaretAt();
  }
  // Without a caret size the rectangle is one pixel, not empty.
  QRect CaretInTarget() const { return QRect(CaretTopLeft(), caret.size.isEmpty() ? QSize(1, 1) : caret.size); }
  // From the edit's painting surface to the box, then on to the viewport that holds the box, which
  // makes it a point in the control's client coordinates.
  QPoint OnWindow(const QPoint& inTarget) const { return mapToParent(PaintTarget()->mapTo(const_cast<Box*>(this), inTarget)); }
  // The multi-line edit has a cursor width to set; the single-line one takes it from its style, so
  // that is exchanged. setStyle does not take ownership, hence the style is kept in the box, made
  // once when first needed.
  void NativeCaret(bool on) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(edit)) {
      pe->setCursorWidth(on ? 1 : 0);
      return;
    }
    if (!on && !noCaret) noCaret = std::make_unique<NoCaretStyle>();
    edit->setStyle(on ? nullptr : noCaret.get());
  }
  // A hidden box keeps the focus (see ChildEdit::Show).
  bool focusNextPrevChild(bool next) override { return hiding || QWidget::focusNextPrevChild(next); }
  void GiveFocusOn() { QWidget::focusNextPrevChild(true); }
  std::string TextOf() const {
    if (auto* e = qobject_cast<QLineEdit*>(edit)) return e->text().toStdString();
    return static_cast<QPlainTextEdit*>(edit)->toPlainText().toStdString();
  }
  void SetTextOf(const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(edit)) {
      e->setText(QString::fromStdString(text));
    } else {
      static_cast<QPlainTextEdit*>(edit)->setPlainText(QString::fromStdString(text));
    }
  }
  void Changed() {
    if (!quiet) handler.OnEditChanged();
  }
  // Applies all the stored look to the present edit at once. Each setter changes its fields and
  // calls this, and Make calls it for a new edit.
  void ApplyLook() {
    caret.colour = ToQColor(fore);
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, ToQColor(fore));
    p.setColor(QPalette::Base, ToQColor(back));
    edit->setPalette(p);
    edit->setAutoFillBackground(true);
    QFont f(QString::fromStdString(font.face));
    // A positive pixel height wins; the point size counts only without one.
    if (font.pixelHeight > 0) {
      f.setPixelSize(font.pixelHeight);
    } else {
      f.setPointSizeF(font.pointSize);
    }
    f.setBold(font.bold);
    f.setItalic(font.italic);
    edit->setFont(f);
    if (auto* e = qobject_cast<QLineEdit*>(edit)) {
      e->setTextMargins(margins[0], 0, margins[1], 0);
    } else {
      static_cast<MarginEdit*>(edit)->setViewportMargins(margins[0], 0, margins[1], 0);
    }
  }
  void Place() {
    const int b = frameWidth;
    // Inset by the frame on each side: a box of 100 by 20 with a frame of 1 gives an edit of 98 by
    // 18 at (1, 1). A frame too wide for the box still leaves one pixel.
    edit->setGeometry(b, b, std::max(1, width() - 2 * b), std::max(1, height() - 2 * b));
  }
  void resizeEvent(QResizeEvent*) override { Place(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Fills the entire box, but the edit lies over the inside, so the frame is what remains
    // visible.
    painter.fillRect(rect(), ToQColor(frameColour));
  }
  // The box's own point of an event on the edit or its viewport.
  QPoint BoxPoint(QObject* target, const QPoint& p) const {
    auto* w = qobject_cast<QWidget*>(target);
    return w ? w->mapTo(const_cast<Box*>(this), p) : p;
  }
  bool eventFilter(QObject* target, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
        // The inner viewport is filtered too, so the test keeps its focus events from being
        // reported as the edit's.
        if (target == edit) handler.OnEditFocus(true);
        break;
      case QEvent::FocusOut:
        if (target == edit) handler.OnEditFocus(false);
        break;
      case QEvent::ContextMenu:
        handler.OnEditContextMenu();
        // Swallows the event, so Qt's own menu for the edit does not open beside the handler's.
        return true;
      case QEvent::MouseMove: {
        const QPoint p = BoxPoint(target, static_cast<QMouseEvent*>(e)->position().toPoint());
        const int zone = EditZone(p.x(), p.y(), width(), height());
        auto* w = qobject_cast<QWidget*>(target);
        // Set on the widget under the pointer, since the edit or its viewport has a cursor of its
        // own that would hide one set on the box. The move then goes on, and selecting with the
        // mouse still works.
        if (w) w->setCursor(QtShape(handler.EditZoneCursor(zone)));
        break;
      }
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        const QPoint p = BoxPoint(target, m->position().toPoint());
        // Zones are measured from the outer edge of the box: with a frame of 1, a press at the
        // edit's (0, 0) counts as (1, 1).
        const int zone = EditZone(p.x(), p.y(), width(), height());
        const QPoint client = mapToParent(p);
        int shift = 0;
        if (m->modifiers() & Qt::ShiftModifier) shift |= 1;
        if (m->modifiers() & Qt::ControlModifier) shift |= 2;
        if (m->modifiers() & Qt::AltModifier) shift |= 4;
        // If the handler takes the press the edit never sees it, so neither its cursor nor its
        // selection changes.
        if (handler.OnEditPress(zone, {client.x(), client.y()}, shift)) return true;
        break;
      }
      default: break;
    }
    return QWidget::eventFilter(target, e);
  }

  ChildEditHandler& handler;
  QWidget* edit = nullptr;
  bool multiline = false;
  bool quiet = false;
  gdi::Font font;
  gdi::Colour fore = gdi::kBlack, back = gdi::kWhite, frameColour = gdi::kBlack;
  int frameWidth = 1;
  int margins[2] = {1, 1};
  BoxCaret caret;
  QTimer blink;
  std::unique_ptr<QStyle> noCaret;
  bool hiding = false;

 private:
  Box** self_;
};

ChildEdit::ChildEdit(HostedControl& on, bool multiline, ChildEditHandler& handler) {
  box_ = new Box(on.window_->viewport, multiline, handler, &box_);
}
// The box may be gone already, destroyed with the viewport. Its destructor then set box_ to null,
// and deleting null does nothing; the other methods check box_ for the same reason.
ChildEdit::~ChildEdit() { delete box_; }

void ChildEdit::SetMultiLine(bool multiline) {
  if (box_) box_->Make(multiline);
}
bool ChildEdit::MultiLine() const { return box_ && box_->multiline; }
void ChildEdit::SetGeometry(const gdi::Rect& r) {
  if (box_) box_->setGeometry(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
}
gdi::Rect ChildEdit::Geometry() const {
  if (!box_) return {};
  const QRect g = box_->geometry();
  // Right and bottom are one past the last pixel. QRect's own right() would come out one too
  // small.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
void ChildEdit::Show(bool show) {
  if (!box_) return;
  // Has to be asked before hiding. The hiding flag then covers setVisible alone, so that Tab works
  // normally at other times.
  const bool focused = !show && box_->edit->hasFocus();
  box_->hiding = !show;
  box_->setVisible(show);
  box_->hiding = false;
  // A box that stays hidden past the present event gives the focus on.
  if (focused) {
    // Decided once the present event is over: a box hidden and shown again within it keeps the
    // focus without a flicker. With the box as context, the call is dropped if the box is
    // destroyed first.
    QTimer::singleShot(0, box_, [b = box_] {
      if (b->isHidden() && b->edit->hasFocus()) b->GiveFocusOn();
    });
  }
}
// The box's own state, which is true even while the form around it is not on screen.
bool ChildEdit::Visible() const { return box_ && !box_->isHidden(); }
bool ChildEdit::HasFocus() const { return box_ && box_->edit->hasFocus(); }
void ChildEdit::Focus() {
  if (box_) box_->edit->setFocus(Qt::OtherFocusReason);
}
void ChildEdit::Raise() {
  if (box_) box_->raise();
}
void ChildEdit::SetText(const std::string& text) {
  // Unlike the restoring in Make, this is not quiet, so a change of the text reaches
  // OnEditChanged.
  if (box_) box_->SetTextOf(text);
}
std::string ChildEdit::Text() const { return box_ ? box_->TextOf() : std::string(); }
void ChildEdit::Selection(int& start, int& end) const {
  start = end = 0;
  if (!box_) return;
  if (auto* e = qobject_cast<QLineEdit*>(box_->edit)) {
    // Without a selection QLineEdit gives -1 as its start, so the cursor's place is returned for
    // both ends, as the multi-line case does by itself.
    start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
    return;
  }
  const QTextCursor c = static_cast<QPlainTextEdit*>(box_->edit)->textCursor();
  start = c.selectionStart();
  end = c.selectionEnd();
}
void ChildEdit::SetSelection(int start, int end) {
  if (!box_) return;
  if (auto* e = qobject_cast<QLineEdit*>(box_->edit)) {
    // Takes a length, so 3 to 7 becomes 3 and 4. An empty selection is set as a cursor position
    // instead.
    e->setSelection(start, end - start);
    if (start == end) e->setCursorPosition(start);
    return;
  }
  auto* pe = static_cast<QPlainTextEdit*>(box_->edit);
  QTextCursor c = pe->textCursor();
  // The count includes the closing paragraph mark: "abc" has 4 characters, and 3 is the last valid
  // position. Both ends are clamped to it, since setPosition refuses one out of range. The cursor
  // ends up at end, with start as the anchor.
  const int last = pe->document()->characterCount() - 1;
  c.setPosition(std::clamp(start, 0, last));
  c.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
  pe->setTextCursor(c);
}
void ChildEdit::SetFont(const gdi::Font& font) {
  if (!box_) return;
  box_->font = font;
  box_->ApplyLook();
}
void ChildEdit::SetColours(gdi::Colour fore, gdi::Colour back) {
  if (!box_) return;
  box_->fore = fore;
  box_->back = back;
  box_->ApplyLook();
}
void ChildEdit::SetFrame(gdi::Colour colour, int width) {
  if (!box_) return;
  box_->frameColour = colour;
  box_->frameWidth = std::max(0, width);
  // A new width moves the edit without the box being resized, so it is placed again here; update
  // then repaints the frame.
  box_->Place();
  box_->update();
}
void ChildEdit::SetMargins(int left, int right) {
  if (!box_) return;
  box_->margins[0] = left;
  box_->margins[1] = right;
  box_->ApplyLook();
}
void ChildEdit::Margins(int& left, int& right) const {
  left = right = 0;
  if (!box_) return;
  left = box_->margins[0];
  right = box_->margins[1];
}
std::vector<std::string> ChildEdit::Lines() const {
  std::vector<std::string> out;
  if (!box_) return out;
  const QString text = QString::fromStdString(box_->TextOf());
  // Splits at line breaks in the text, not where a display might wrap. An empty text gives one
  // empty line, and "a\n" gives two, the second empty.
  for (const QString& line : text.split('\n')) out.push_back(line.toStdString());
  return out;
}
gdi::Size ChildEdit::TextExtent() const {
  if (!box_) return {};
  const QFontMetrics m(box_->edit->font());
  int widest = 0, lines = 0;
  for (const std::string& line : Lines()) {
    widest = std::max(widest, m.horizontalAdvance(QString::fromStdString(line)));
    ++lines;
  }
  // One widest character is added to the longest line and one pixel to the height: three lines
  // with a spacing of 16 give 49.
  return {widest + m.maxWidth(), m.lineSpacing() * std::max(1, lines) + 1};
}

int ChildEdit::LineHeight() const { return box_ ? QFontMetrics(box_->edit->font()).lineSpacing() : 0; }

void ChildEdit::CreateCaret(int width, int height) {
  if (!box_) return;
  // Repaints the old caret's place before the size changes; the second update below covers the new
  // one.
  box_->PaintTarget()->update(box_->CaretInTarget());
  box_->caret.size = QSize(std::max(width, 1), std::max(height, 1));
  box_->caret.phase = true;
  box_->NativeCaret(false);
  box_->blink.start();
  box_->PaintTarget()->update(box_->CaretInTarget());
}
void ChildEdit::DestroyCaret() {
  if (!box_ || !box_->caret.On()) return;
  box_->blink.stop();
  // The size is still needed here to know what to repaint, so it is cleared afterwards.
  box_->PaintTarget()->update(box_->CaretInTarget());
  box_->caret.size = QSize();
  box_->NativeCaret(true);
}
// Client coordinates of the caret drawn by the box, empty while the edit shows its own. CaretPlace
// answers in both cases, with a cell of one widest character by one line.
gdi::Rect ChildEdit::CaretRect() const {
  if (!box_ || !box_->caret.On()) return {};
  const QPoint at = box_->OnWindow(box_->CaretTopLeft());
  return {at.x(), at.y(), at.x() + box_->caret.size.width(), at.y() + box_->caret.size.height()};
}
gdi::Rect ChildEdit::CaretPlace() const {
  if (!box_) return {};
  const QFontMetrics m(box_->edit->font());
  const QPoint at = box_->OnWindow(box_->CaretTopLeft());
  return {at.x(), at.y(), at.x() + m.maxWidth(), at.y() + m.lineSpacing()};
}

void ChildEdit::SimulatePress(int x, int y, int shift) {
  if (!box_) return;
  Qt::KeyboardModifiers m;
  if (shift & 1) m |= Qt::ShiftModifier;
  if (shift & 2) m |= Qt::ControlModifier;
  QWidget* target = box_->edit;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(target)) target = pe->viewport();
  // The point is given in the box and moved to the widget that really gets the mouse. The press
  // therefore passes the event filter first, with the same zone as a real one.
  const QPoint at = target->mapFrom(box_, QPoint(x, y));
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, m);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, m);
  QApplication::sendEvent(target, &release);
}
void ChildEdit::SimulateText(const std::string& utf8) {
  if (!box_) return;
  if (auto* e = qobject_cast<QLineEdit*>(box_->edit)) {
    // Inserted at the cursor in place of a selection, without key events. OnEditChanged follows as
    // it does for typing.
    e->insert(QString::fromStdString(utf8));
  } else {
    static_cast<QPlainTextEdit*>(box_->edit)->insertPlainText(QString::fromStdString(utf8));
  }
}

}  // namespace zt::forms
