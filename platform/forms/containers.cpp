// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/containers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/qtconvert_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Builds the frame, picture box, line and shape controls on private Qt widgets. Each constructor
// passes a new widget to MakeControlImpl, and the methods cast the stored widget back to that same
// class, so the two must stay in step. Painting starts in a widget's paintEvent; a picture box
// wraps the painter in a canvas and hands it to the Paint handler. Mouse events become twips and
// small bit masks before a handler runs under zt::Guard. Setters that change a plain field of a
// widget must call update, as Qt cannot see such a change.
class QtCanvas final : public Canvas {
 public:
  QtCanvas(QPainter& p, int w, int h) : p_(p), w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void FillGradient(int x, int y, int w, int h, Colour top, Colour bottom) override {
    // The axis runs straight down from y to y + h: with y 10 and h 20 the blend starts at 10 and
    // ends at 30.
    QLinearGradient g(x, y, x, y + h);
    g.setColorAt(0, ToQColor(top));
    g.setColorAt(1, ToQColor(bottom));
    p_.fillRect(x, y, w, h, g);
  }
  void FillRect(int x, int y, int w, int h, Colour colour) override {
    p_.fillRect(x, y, w, h, ToQColor(colour));
  }
  void FillEllipse(int x, int y, int w, int h, Colour colour) override {
    // The painter keeps its pen between calls, so one left by DrawLine would otherwise draw a rim
    // round the ellipse.
    p_.setPen(Qt::NoPen);
    p_.setBrush(ToQColor(colour));
    p_.drawEllipse(x, y, w, h);
  }
  void DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness) override {
    p_.setPen(QPen(ToQColor(colour), thickness, Qt::SolidLine, Qt::RoundCap));
    p_.drawLine(x1, y1, x2, y2);
  }
  void DrawText(int x, int y, int w, int h, const std::string& text, const Font& font,
                Colour colour) override {
    p_.setFont(ToQFont(font));
    p_.setPen(ToQColor(colour));
    p_.drawText(QRect(x, y, w, h), Qt::AlignCenter | Qt::TextWordWrap,
                QString::fromStdString(text));
  }
  void DrawOutline(const Outline& outline, Colour fill, bool frame, Colour frameColour) override {
    const QPainterPath path = OutlinePath(outline);
    // A default QPen draws a solid black line, so the unframed case has to ask for Qt::NoPen.
    p_.setPen(frame ? QPen(ToQColor(frameColour), 1) : QPen(Qt::NoPen));
    p_.setBrush(ToQColor(fill));
    p_.drawPath(path);
  }

 private:
  QPainter& p_;
  int w_, h_;
};

// Buttons held together add up: left and right give 1 | 2 = 3.
int ButtonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
         (b & Qt::MiddleButton ? 4 : 0);
}
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

// The mouse over the frame itself.  A press or release over a control
// inside the frame belongs to that control, even when the control leaves
// it to its parent; moves of a drag that began on the frame stay the
// frame's.
class FrameMouseWatcher final : public QObject {
 public:
  // The box is the watcher's QObject parent and deletes it, so nobody else may.
  FrameMouseWatcher(Frame& frame, QWidget* box) : QObject(box), frame_(frame), box_(box) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint at = m->position().toPoint();
    // Qt passes a press that a control ignores up to the box, with the position mapped to it;
    // childAt tells such an event from one on the bare frame.
    const bool overChild = box_->childAt(at) != nullptr;
    const int32_t x = PixelsToTwipsX(at.x()), y = PixelsToTwipsY(at.y());
    const int shift = ShiftOf(m->modifiers());
    if (type == QEvent::MouseButtonPress) {
      // Set even when MouseDown has no handler, because MouseMove and MouseUp depend on it for the
      // rest of the drag.
      pressed_ = !overChild;
      if (pressed_ && frame_.MouseDown)
        zt::Guard(EventName(frame_, "MouseDown"),
                  [&] { frame_.MouseDown(ButtonsOf(m->button()), shift, x, y); });
    } else if (type == QEvent::MouseMove) {
      if ((pressed_ || !overChild) && frame_.MouseMove)
        zt::Guard(EventName(frame_, "MouseMove"),
                  [&] { frame_.MouseMove(ButtonsOf(m->buttons()), shift, x, y); });
    } else {
      // Read before pressed_ is cleared, so a drag that ends over a control still gives the frame
      // its MouseUp. The clearing happens with or without a handler, or later moves over controls
      // would pass for a drag.
      const bool mine = pressed_ || !overChild;
      pressed_ = false;
      if (mine && frame_.MouseUp) {
        const int button = m->button() == Qt::LeftButton    ? 1
                           : m->button() == Qt::RightButton ? 2
                                                            : 4;
        zt::Guard(EventName(frame_, "MouseUp"), [&] { frame_.MouseUp(button); });
      }
    }
    return false;
  }

 private:
  Frame& frame_;
  QWidget* box_;
  bool pressed_ = false;
};

// A bare widget that forwards painting and mouse events to callbacks. The mouse overrides do not
// call QWidget's versions, which would ignore the event and let it travel on to the parent.
class PaintWidget final : public QWidget {
 public:
  std::function<void(Canvas&)> paint;
  std::function<void()> onClick;
  // kind 0 press, 1 move, 2 release, 3 double click; x, y in pixels.
  std::function<void(int kind, int button, int shift, int x, int y)> onMouse;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!paint) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QtCanvas canvas(p, width(), height());
    paint(canvas);
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(0, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(1, e); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // MouseUp comes before Click. Qt sends press, release, double click, release for a double
    // click, so Click runs twice, once on each side of DblClick.
    Mouse(2, e);
    if (onClick) onClick();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(3, e); }

 private:
  void Mouse(int kind, QMouseEvent* e) {
    if (!onMouse) return;
    // On a move Qt's button() is empty, so the set of held buttons is used; a press or release
    // reports just the button that caused it.
    const int button = ButtonsOf(kind == 1 ? e->buttons() : Qt::MouseButtons(e->button()));
    const int shift = ShiftOf(e->modifiers());
    onMouse(kind, button, shift, static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
  }
};

class LineWidget final : public QWidget {
 public:
  // Both ends are relative to the widget's own top-left corner, not to the container.
  QPoint from, to;
  // Empty until a colour is set; the palette's Mid stands in, here and in Line::GetColour.
  std::optional<QColor> colour;
  int thickness = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(colour.value_or(palette().color(QPalette::Mid)), thickness));
    p.drawLine(from, to);
  }
};

class ShapeWidget : public QWidget {
 public:
  std::optional<QColor> colour;
  bool dotted = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPen pen(colour.value_or(palette().color(QPalette::Dark)), 1);
    if (dotted) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size. In a
    // 100 by 50 widget the rectangle is 99 by 49, which keeps those edges in columns and rows that
    // exist.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// A frame without a border draws only its caption. No style sheet does
// this: one on the frame would take over the styling of every control in
// it, and their own colours (a text box's background) would be lost.
class FrameBox final : public QGroupBox {
 public:
  bool borderless = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Must follow initStyleOption, which fills in subControls afresh. The label part stays set, so
    // the caption is still drawn.
    if (borderless) option.subControls &= ~QStyle::SC_GroupBoxFrame;
    p.drawComplexControl(QStyle::CC_GroupBox, option);
  }
};

}  // namespace

Frame::Frame(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new FrameBox, container)) {
  QWidget* box = Internals().widget.data();
  // Qt runs the filter installed last first, so this one sees an event before the watcher that the
  // Control constructor installed.
  box->installEventFilter(new FrameMouseWatcher(*this, box));
  // Without tracking, Qt sends moves only while a button is held.
  box->setMouseTracking(true);
}
std::string Frame::Caption() const {
  return static_cast<QGroupBox*>(Internals().widget.data())->title().toStdString();
}
void Frame::SetCaption(const std::string& caption) {
  static_cast<QGroupBox*>(Internals().widget.data())->setTitle(QString::fromStdString(caption));
}
// Only 0 removes the border; every other value shows it.
void Frame::SetBorderStyle(int style) {
  auto* box = static_cast<FrameBox*>(Internals().widget.data());
  box->setFlat(style == 0);
  box->borderless = style == 0;
  box->update();
}

PictureBox::PictureBox(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new PaintWidget, container)) {
  auto* w = static_cast<PaintWidget*>(Internals().widget.data());
  // The handler is looked up at each paint, so the program may set or replace Paint after
  // construction.
  w->paint = [this](Canvas& canvas) {
    if (Paint) zt::Guard(EventName(*this, "Paint"), [&] { Paint(canvas); });
  };
  w->onClick = [this] { Fire(Click, "Click"); };
  w->onMouse = [this](int kind, int button, int shift, int x, int y) {
    const int32_t tx = PixelsToTwipsX(x), ty = PixelsToTwipsY(y);
    static constexpr const char* kNames[] = {"MouseDown", "MouseMove", "MouseUp", "DblClick"};
    // Bound by reference, so the std::function is not copied for each move. For kind 3 the choice
    // is a filler that the branch below does not use.
    const auto& handler = kind == 0 ? MouseDown : kind == 1 ? MouseMove : kind == 2 ? MouseUp : MouseDown;
    if (kind == 3) {
      if (DblClick) zt::Guard(EventName(*this, kNames[3]), [&] { DblClick(button, shift, tx, ty); });
    } else if (handler) {
      zt::Guard(EventName(*this, kNames[kind]), [&] { handler(button, shift, tx, ty); });
    }
  };
  // Moves come without a button held too (the pointer's shape follows).
  w->setMouseTracking(true);
}
// Only schedules the paint: Paint runs later from the event loop, and several calls before that
// merge into one.
void PictureBox::Refresh() { Internals().widget->update(); }

Line::Line(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new LineWidget, container)) {
  SetTabStop(false);
  // Must come after SetTabStop(false), which leaves the widget focusable by click.
  Internals().widget->setFocusPolicy(Qt::NoFocus);
  // What lies under a line gets its clicks.
  Internals().widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}
void Line::SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  auto* w = static_cast<LineWidget*>(Internals().widget.data());
  const QPoint a(TwipsToPixelsX(x1), TwipsToPixelsY(y1));
  const QPoint b(TwipsToPixelsX(x2), TwipsToPixelsY(y2));
  // The widget is made just large enough for the line. Pixel ends (10, 20) and (50, 40) span 41 by
  // 21 pixels, grown to 42 by 22, and the ends become (0, 0) and (40, 20) inside it. A vertical
  // line thus still gets a width of 2.
  const QRect box = QRect(a, b).normalized().adjusted(0, 0, 1, 1);
  w->setGeometry(box);
  w->from = a - box.topLeft();
  w->to = b - box.topLeft();
  w->update();
}
Colour Line::GetColour() const {
  auto* w = static_cast<LineWidget*>(Internals().widget.data());
  return FromQColor(w->colour.value_or(w->palette().color(QPalette::Mid)));
}
void Line::SetColour(Colour colour) {
  auto* w = static_cast<LineWidget*>(Internals().widget.data());
  w->colour = ToQColor(colour);
  w->update();
}
void Line::SetThickness(int pixels) {
  auto* w = static_cast<LineWidget*>(Internals().widget.data());
  // Zero and negative values become 1.
  w->thickness = std::max(1, pixels);
  w->update();
}

Shape::Shape(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new ShapeWidget, container)) {
  // The same order as in Line: SetTabStop sets a click policy, which the next line replaces.
  SetTabStop(false);
  Internals().widget->setFocusPolicy(Qt::NoFocus);
  Internals().widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}
void Shape::SetBorderColour(Colour colour) {
  auto* w = static_cast<ShapeWidget*>(Internals().widget.data());
  w->colour = ToQColor(colour);
  w->update();
}
void Shape::SetDotted(bool dotted) {
  auto* w = static_cast<ShapeWidget*>(Internals().widget.data());
  w->dotted = dotted;
  w->update();
}

}  // namespace zt::forms
