// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/control.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/qtconvert_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Turns the widget's focus and key events into the control's events.
class ControlWatcher final : public QObject {
 public:
  // The parent is the watched widget, which deletes the watcher with itself. The control deletes
  // that widget in its destructor, so c_ does not dangle while events arrive.
  explicit ControlWatcher(Control* control, QObject* parent) : QObject(parent), c_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A popup (a combo box's list, a menu) coming and going moves no focus
    // between controls: opening a list must not run the box's LostFocus.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
      return false;
    }
    switch (event->type()) {
      case QEvent::FocusIn:
        if (c_->GotFocus) zt::Guard(EventName(*c_, "GotFocus"), c_->GotFocus);
        break;
      case QEvent::FocusOut:
        // A form that hides takes the keyboard with it: no other control
        // gets the focus, so the box's check of what it holds does not run.
        if (c_->Parent().Internals().hiding) break;
        if (c_->LostFocus) zt::Guard(EventName(*c_, "LostFocus"), c_->LostFocus);
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = VirtualKeyOf(key->key(), (key->modifiers() & Qt::KeypadModifier) != 0);
        if (code == 0) break;
        if (c_->KeyDown) {
          const int shift = ShiftFlagsOf(static_cast<int>(key->modifiers()));
          zt::Guard(EventName(*c_, "KeyDown"), [&] { c_->KeyDown(code, shift); });
          if (code == 0) return true;  // the handler swallowed the key
        }
        // Enter and Esc reach the form's default and cancel buttons from
        // every control but a button (which presses itself on Enter) and a
        // multi-line box (where Enter is a new line).
        const bool isButton = qobject_cast<QPushButton*>(watched) != nullptr;
        const bool isMultiLine = qobject_cast<QPlainTextEdit*>(watched) != nullptr ||
                                 qobject_cast<QTextEdit*>(watched) != nullptr;
        if ((code == 27 && !isButton) || (code == 13 && !isButton && !isMultiLine)) {
          PressDefaultOrCancel(c_->Parent(), code);
          return true;
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  Control* c_;
};

}  // namespace

// For a form Main and a control Box the event Click gives "Main::Box_Click()".
std::string EventName(const Control& control, const char* event) {
  return control.Parent().Name() + "::" + control.Name() + "_" + event + "()";
}

// Falls back to the form's client area when there is no container or the container has no widget.
QWidget* ContainerWidget(Form& form, Control* container) {
  if (container && container->Internals().widget) return container->Internals().widget;
  return form.Internals().window->client;
}

std::unique_ptr<Control::Impl> MakeControlImpl(Form& form, std::string name, QWidget* widget,
                                               Control* container) {
  auto impl = std::make_unique<Control::Impl>();
  impl->form = &form;
  impl->name = std::move(name);
  // setParent hides a widget, so show has to come after it. The new parent also owns the widget
  // from here on, though ~Control normally deletes it first.
  widget->setParent(ContainerWidget(form, container));
  widget->setObjectName(QString::fromStdString(impl->name));
  widget->setFont(ToQFont(form.GetFont()));
  widget->show();
  impl->widget = widget;
  return impl;
}

// Runs before the concrete kind's own members exist, so it only stores the base pointer, adds it
// to the form's list in order of creation and starts watching events.
Control::Control(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {
  d_->self = this;
  d_->form->Internals().controls.push_back(this);
  auto* watcher = new ControlWatcher(this, d_->widget);
  d_->widget->installEventFilter(watcher);
}

// The form must still exist here, because its list and name index are changed. The index is
// dropped whole, as it could still lead to this control. Deleting the widget does nothing if the
// pointer is already null.
Control::~Control() {
  Form::Impl& form = d_->form->Internals();
  std::erase(form.controls, this);
  form.byName.clear();  // indexed again at the next look-up
  form.indexed = 0;
  delete d_->widget.data();
}

void Control::Fire(const std::function<void()>& handler, const char* event) const {
  if (handler) zt::Guard(EventName(*this, event), handler);
}

const std::string& Control::Name() const { return d_->name; }
Form& Control::Parent() const { return *d_->form; }

bool Control::Enabled() const { return d_->widget && d_->widget->isEnabled(); }
void Control::SetEnabled(bool enabled) {
  if (d_->widget) d_->widget->setEnabled(enabled);
}
// Visible as the program set it: a control on a hidden form is still
// "visible".
bool Control::Visible() const { return d_->widget && !d_->widget->isHidden(); }
namespace {

// The control that holds its window's keyboard, about to be hidden, hands
// it to the next control of its own form, or to the form itself.  Left to
// the window system, the keyboard goes to the next widget of the whole
// window once it is active again (a message box just answered), and that
// may be another document window's, which it then activates.
void KeepKeyboardInForm(QWidget* leaving, QWidget* form) {
  QWidget* focus = leaving->window()->focusWidget();
  if (!form || !focus || (focus != leaving && !leaving->isAncestorOf(focus))) return;
  for (QWidget* next = focus->nextInFocusChain(); next && next != focus;
       next = next->nextInFocusChain()) {
    if (next == leaving || leaving->isAncestorOf(next) || !form->isAncestorOf(next)) continue;
    if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  form->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void Control::SetVisible(bool visible) {
  if (!d_->widget) return;
  if (!visible && d_->form && d_->form->Internals().window)
    KeepKeyboardInForm(d_->widget, d_->form->Internals().window);
  d_->widget->setVisible(visible);
}
std::string Control::Tag() const { return d_->tag; }
void Control::SetTag(std::string tag) { d_->tag = std::move(tag); }

// The widget's whole pixels are the only record of the position; the twips given to Move are not
// kept.
int32_t Control::Left() const { return PixelsToTwipsX(d_->widget->x()); }
int32_t Control::Top() const { return PixelsToTwipsY(d_->widget->y()); }
// Takes the point in x and y and overwrites both with the result.
void Control::ToScreen(int32_t& x, int32_t& y) const {
  const QPoint p = d_->widget->mapToGlobal(QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y)));
  x = PixelsToTwipsX(p.x());
  y = PixelsToTwipsY(p.y());
}
int32_t Control::Width() const { return PixelsToTwipsX(d_->widget->width()); }
int32_t Control::Height() const { return PixelsToTwipsY(d_->widget->height()); }

void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  d_->widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                          TwipsToPixelsY(height));
}
// Compares whole pixels, so twips that convert to the same pixels count as the same place. Without
// a widget the answer is false.
bool Control::IsPlacedAt(int32_t left, int32_t top, int32_t width, int32_t height) const {
  return d_->widget && d_->widget->geometry() == QRect(TwipsToPixelsX(left), TwipsToPixelsY(top),
                                                       TwipsToPixelsX(width), TwipsToPixelsY(height));
}
void Control::Move(int32_t left, int32_t top) {
  d_->widget->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

Font Control::GetFont() const { return FromQFont(d_->widget->font()); }
void Control::SetFont(const Font& font) { d_->widget->setFont(ToQFont(font)); }
// Reads the whole font, changes one field and writes it back, so the name and the other styles
// survive.
void Control::SetFontSize(double points) {
  Font f = GetFont();
  f.size = points;
  SetFont(f);
}
void Control::SetFontBold(bool bold) {
  Font f = GetFont();
  f.bold = bold;
  SetFont(f);
}

// Qt widgets take their text colour from different palette roles: labels from WindowText, edit
// boxes from Text, buttons from ButtonText. Setting all three makes one call work for each kind.
void Control::SetForeColor(Colour colour) {
  QPalette p = d_->widget->palette();
  p.setColor(QPalette::WindowText, ToQColor(colour));
  p.setColor(QPalette::Text, ToQColor(colour));
  p.setColor(QPalette::ButtonText, ToQColor(colour));
  d_->widget->setPalette(p);
}

void Control::SetBackColor(Colour colour) {
  QPalette p = d_->widget->palette();
  // Base is the background of edit boxes and lists, Window that of plain widgets.
  p.setColor(QPalette::Base, ToQColor(colour));
  p.setColor(QPalette::Window, ToQColor(colour));
  d_->widget->setPalette(p);
  // A group box draws no background of its own: a frame shows its colour
  // (a colour sample is a borderless frame) only when it fills itself.
  if (qobject_cast<QGroupBox*>(d_->widget.data())) d_->widget->setAutoFillBackground(true);
}

void Control::SetMousePointer(MousePointer pointer) {
  // Remembered apart from the cursor, because unsetCursor makes the widget show its parent's
  // cursor and the value could not be read back from that.
  d_->pointer = pointer;
  if (pointer == MousePointer::Hourglass) {
    d_->widget->setCursor(Qt::WaitCursor);
  } else if (pointer == MousePointer::Cross) {
    d_->widget->setCursor(Qt::CrossCursor);
  } else {
    d_->widget->unsetCursor();
  }
}
MousePointer Control::GetMousePointer() const { return d_->pointer; }

void Control::SetToolTipText(const std::string& text) {
  d_->widget->setToolTip(QString::fromStdString(text));
}

void Control::SetFocus() {
  // The reason must not be Qt::PopupFocusReason, which ControlWatcher ignores.
  if (d_->widget) d_->widget->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const { return d_->widget && d_->widget->hasFocus(); }
// Unlike HasFocus, this also holds while the window is inactive, and when the focus is on a widget
// inside this one, such as an inner editor.
bool Control::IsWindowFocus() const {
  if (!d_->widget) return false;
  const QWidget* focus = d_->widget->window()->focusWidget();
  return focus && (focus == d_->widget || d_->widget->isAncestorOf(focus));
}

void Control::ZOrder(int position) {
  // Every position but 1 brings the control to the front.
  if (position == 1) {
    d_->widget->lower();
  } else {
    d_->widget->raise();
  }
}

void Control::StackUnder(const Control& sibling) {
  // Qt can restack only widgets with the same parent, so both controls must be in the same
  // container.
  if (d_->widget && sibling.d_->widget) d_->widget->stackUnder(sibling.d_->widget);
}

void Control::SetTabStop(bool tabStop) {
  // Without a tab stop the control is skipped by Tab but still takes the focus on a click.
  d_->widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

int VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return kVkNumLock;
    case Qt::Key_ScrollLock: return kVkScrollLock;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_Menu: return 93;
    // The punctuation keys of the US layout, shifted or not.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    // Shift with a digit key brings the symbol above it: the key is still
    // the digit's, as the program reads keys.
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;
    default: return 0;
  }
}

int VirtualKeyOf(int key, bool keypad) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period: case Qt::Key_Comma: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  return VirtualKeyOf(key);
}

int QtKeyOfVirtualKey(int code) {
  if (code >= 65 && code <= 90) return Qt::Key_A + (code - 65);
  if (code >= 48 && code <= 57) return Qt::Key_0 + (code - 48);
  if (code >= 96 && code <= 105) return Qt::Key_0 + (code - 96);  // with the keypad modifier
  if (code >= 112 && code <= 135) return Qt::Key_F1 + (code - 112);
  static const int keys[] = {
      Qt::Key_Backspace, Qt::Key_Tab,     Qt::Key_Return, Qt::Key_Shift,   Qt::Key_Control,
      Qt::Key_Alt,       Qt::Key_Pause,   Qt::Key_Escape, Qt::Key_Space,   Qt::Key_PageUp,
      Qt::Key_PageDown,  Qt::Key_End,     Qt::Key_Home,   Qt::Key_Left,    Qt::Key_Up,
      Qt::Key_Right,     Qt::Key_Down,    Qt::Key_Insert, Qt::Key_Delete,  Qt::Key_NumLock,
      Qt::Key_ScrollLock, Qt::Key_QuoteLeft, Qt::Key_Menu, Qt::Key_Semicolon, Qt::Key_Equal,
      Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Slash, Qt::Key_BracketLeft,
      Qt::Key_Backslash, Qt::Key_BracketRight, Qt::Key_Apostrophe};
  for (int key : keys) {
    if (VirtualKeyOf(key) == code) return key;
  }
  return 0;
}

// Flags add up, so Shift with Alt gives 1 | 4 = 5; other modifiers, such as the keypad's, are
// dropped.
int ShiftFlagsOf(int modifiers) {
  int flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= 1;
  if (modifiers & Qt::ControlModifier) flags |= 2;
  if (modifiers & Qt::AltModifier) flags |= 4;
  return flags;
}

}  // namespace zt::forms
