// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/userinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cctype>

#include "platform/forms/buttons.h"
#include "platform/forms/form_p.h"
#include "platform/forms/lists.h"
#include "platform/forms/listview.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/treeview.h"

namespace zt::forms::user {
namespace {

// Plays a person's input into the forms, by sending Qt mouse and key events to widgets or by
// calling the widget directly. Functions given a control to click, type into or choose from do
// nothing when it is disabled or hidden in its window. The AtFocus functions take their target
// from the application's keyboard focus instead. Events go through sendEvent, which delivers them
// before it returns, so a caller can check the outcome straight away. ShownWindows and
// FocusedControl read back what is on the screen.
bool Reachable(const Control& c) {
  QWidget* w = c.Internals().widget;
  return w && w->isEnabled() && w->isVisibleTo(w->window());
}

// A mouse click: the window becomes active, the button takes the focus
// (GotFocus first, as on the screen), then it is pressed.
bool Click(Control& c) {
  if (!Reachable(c)) return false;
  Focus(c);
  // The cast is used unchecked because Click is reached just from the Press overloads, which take
  // button controls. click() also toggles a check box or option button.
  qobject_cast<QAbstractButton*>(c.Internals().widget)->click();
  return true;
}

int QtKeyOf(int code) {
  const int key = QtKeyOfVirtualKey(code);
  // A code with no Qt counterpart is still sent, as an unknown key, rather than as key 0.
  return key != 0 ? key : Qt::Key_unknown;
}

void TypeInto(QWidget* target, const std::string& text) {
  for (const QChar ch : QString::fromStdString(text)) {
    // The key code is 0 because the edit field inserts the event's text, whatever the key. One
    // event per character makes the field change step by step.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
  }
}

}  // namespace

void Focus(Control& control) {
  control.Parent().Activate();
  control.SetFocus();
  // Runs the events that activation and focus have queued, so their handlers finish before the
  // caller sends its click or keys.
  QApplication::processEvents();
}

bool Press(CommandButton& button) { return Click(button); }
bool Press(CheckBox& box) { return Click(box); }
bool Press(OptionButton& button) { return Click(button); }

void Type(TextBox& box, const std::string& text) {
  if (!Reachable(box)) return;
  Focus(box);
  TypeInto(box.Internals().widget, text);
}

void Type(ComboBox& box, const std::string& text) {
  if (!Reachable(box)) return;
  Focus(box);
  auto* combo = static_cast<QComboBox*>(box.Internals().widget.data());
  // A combo without an edit field takes no text; it has still received the focus.
  if (combo->lineEdit()) TypeInto(combo->lineEdit(), text);
}

void Choose(ComboBox& box, int index) {
  if (!Reachable(box)) return;
  auto* combo = static_cast<QComboBox*>(box.Internals().widget.data());
  // The index is 0-based here, unlike the 1-based nodes and rows below.
  if (index < 0 || index >= combo->count()) return;
  // A person's choice starts with a press on the box (a key stands in for
  // it, one the box passes by): what code set before is no part of it.
  QKeyEvent start(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
  QApplication::sendEvent(combo, &start);
  combo->setCurrentIndex(index);
  // setCurrentIndex reports a changed index but does not emit activated, Qt's signal for a user's
  // choice, so it is emitted by hand. It goes out even when the item was already the current one.
  emit combo->activated(index);
}

void ClickNode(TreeView& tree, int index) {
  if (!Reachable(tree)) return;
  auto* widget = static_cast<QTreeWidget*>(tree.Internals().widget.data());
  // Node 1 is top-level item 0. An index outside the tree gives null and selects nothing.
  if (QTreeWidgetItem* item = widget->topLevelItem(index - 1)) widget->setCurrentItem(item);
}

void ClickItem(ListView& view, int index) {
  if (!Reachable(view)) return;
  Focus(view);
  auto* widget = static_cast<QTreeWidget*>(view.Internals().widget.data());
  QTreeWidgetItem* item = widget->topLevelItem(index - 1);
  if (!item) return;
  // The row must be scrolled into view first, since the click point is taken from its rectangle in
  // the viewport.
  widget->scrollToItem(item);
  const QPointF at = widget->visualItemRect(item).center();
  const QPointF global = widget->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Item views take mouse events on their viewport, so both events go there and not to the tree
  // widget itself.
  QApplication::sendEvent(widget->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget->viewport(), &release);
}

namespace {
// The left button's press, a move with it held, or its release, at
// (x, y) twips of the control.
void SendMouse(Control& control, QEvent::Type type, int32_t x, int32_t y) {
  if (!Reachable(control)) return;
  QWidget* widget = control.Internals().widget.data();
  // Qt separates the button that caused the event from those held after it: a press has left and
  // left, a move has none and left, a release has left and none.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  const QPointF at(TwipsToPixelsX(x), TwipsToPixelsY(y));
  QMouseEvent e(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &e);
}
}  // namespace

void HoldMouse(Control& control, int32_t x, int32_t y) {
  SendMouse(control, QEvent::MouseButtonPress, x, y);
}
void MoveHeldMouse(Control& control, int32_t x, int32_t y) {
  SendMouse(control, QEvent::MouseMove, x, y);
}
void ReleaseMouse(Control& control, int32_t x, int32_t y) {
  SendMouse(control, QEvent::MouseButtonRelease, x, y);
}

void Drag(Control& control, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!Reachable(control)) return;
  HoldMouse(control, x1, y1);
  // The stop halfway gives the control a move before the final one. Dragging from (0, 0) to (300,
  // 600) passes through (150, 300).
  MoveHeldMouse(control, (x1 + x2) / 2, (y1 + y2) / 2);
  MoveHeldMouse(control, x2, y2);
  ReleaseMouse(control, x2, y2);
}

namespace {
void SendKey(QWidget* target, QEvent::Type type, int keyCode, int shift) {
  Qt::KeyboardModifiers mods;
  // The flags add up: 3 is Shift with Ctrl, 6 is Ctrl with Alt.
  if (shift & 1) mods |= Qt::ShiftModifier;
  if (shift & 2) mods |= Qt::ControlModifier;
  if (shift & 4) mods |= Qt::AltModifier;
  QKeyEvent event(type, QtKeyOf(keyCode), mods);
  QApplication::sendEvent(target, &event);
}
void PressAndRelease(QWidget* target, int keyCode, int shift) {
  SendKey(target, QEvent::KeyPress, keyCode, shift);
  SendKey(target, QEvent::KeyRelease, keyCode, shift);
}
}  // namespace

void PressKey(Form& form, int keyCode, int shift) {
  FormWindow* window = form.Internals().window;
  // The window remembers its focused child even while another window is active, so the key arrives
  // without activating the form.
  PressAndRelease(window->focusWidget() ? window->focusWidget() : window, keyCode, shift);
}

void PressKeyAtFocus(int keyCode, int shift) {
  if (QWidget* target = QApplication::focusWidget()) PressAndRelease(target, keyCode, shift);
}

void KeyDownAtFocus(int keyCode, int shift) {
  if (QWidget* target = QApplication::focusWidget()) SendKey(target, QEvent::KeyPress, keyCode, shift);
}

void PressKeyInWindow(const std::string& formName, int keyCode, int shift) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // The first visible window with the name gets the key; when none matches, nothing is sent.
    if (!top->isVisible() || top->objectName().toStdString() != formName) continue;
    PressAndRelease(top->focusWidget() ? top->focusWidget() : top, keyCode, shift);
    return;
  }
}

void TypeAtFocus(const std::string& text) {
  for (char ch : text) {
    // Looked up again for each character, because a key's handler may move the focus or close the
    // window. Typing stops when nothing has the focus.
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    // Qt's codes for letters are those of the capitals, so 'a' is sent as key 65 with the text
    // "a". The cast keeps negative char values out of toupper.
    const int key = ch == ' ' ? Qt::Key_Space : std::toupper(static_cast<unsigned char>(ch));
    const QString typed(QChar::fromLatin1(ch));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(target, &release);
  }
}

// close() asks the window through its close event, so a handler there can still refuse.
void CloseBox(Form& form) { form.Internals().window->close(); }

void ClickIntoMdiChild(Form& form) {
  Form::Impl& d = form.Internals();
  // A form without an MDI parent or a subwindow is left alone.
  if (d.mdiParent && d.subWindow) d.mdiParent->MdiInternals().area->setActiveSubWindow(d.subWindow);
}

std::vector<std::string> ShownWindows() {
  std::vector<std::string> shown;
  const auto add = [&shown](const QWidget* w) {
    shown.push_back(w->objectName().toStdString() + " " + w->windowTitle().toStdString());
  };
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    add(top);
    // MDI children are not top-level widgets, so they are collected through their areas. The inner
    // widget is listed, not the frame around it.
    for (const QMdiArea* area : top->findChildren<QMdiArea*>())
      for (const QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible() && sub->widget()) add(sub->widget());
  }
  return shown;
}

std::string FocusedControl() {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return {};
  // The nearest widget with a name is the control: inner widgets of a
  // control (a combo's edit field) have none.
  const QWidget* control = focus;
  while (control && control->objectName().isEmpty()) control = control->parentWidget();
  // An unnamed edit field inside a combo "Kind" on the window "Main" gives "Main.Kind". When no
  // widget up the chain has a name, the part after the dot is empty.
  const QWidget* window = control ? control->window() : focus->window();
  return window->objectName().toStdString() + "." + (control ? control->objectName().toStdString() : "");
}

}  // namespace zt::forms::user
