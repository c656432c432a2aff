// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/menuinput.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "platform/forms/form_p.h"
#include "platform/forms/menus_p.h"
#include "platform/forms/runtime_p.h"
#include "platform/forms/toolbar.h"

// The window system's road for a key: the shortcut map first (what
// QtTest's key clicks use, exported by QtGui).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace zt::forms {
namespace {

// Bits 1, 2 and 4 stand for Shift, Ctrl and Alt and add up: 5 gives Shift and Alt. Higher bits are
// ignored.
Qt::KeyboardModifiers ModifiersOf(int shift) {
  Qt::KeyboardModifiers mods;
  if (shift & 1) mods |= Qt::ShiftModifier;
  if (shift & 2) mods |= Qt::ControlModifier;
  if (shift & 4) mods |= Qt::AltModifier;
  return mods;
}

// The event carries both the point in w's own pixels and the same point on the screen. A press
// reports its button among the held ones; a move or a release reports none held, as the button is
// up by then.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// sendEvent delivers straight away, so what the key sets off has run by the time this returns.
void SendKey(QWidget* w, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, qtKey, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods);
  QApplication::sendEvent(w, &release);
}

// The entry's window-system action in an open menu, with its place.
QAction* ShownAction(Menu& menu, MenuAction& entry, int place, QRect* where) {
  QMenu* m = menu.Internals().menu;
  if (!m || !m->isVisible()) return nullptr;
  QAction* a = menu.Internals().ActionOf(entry, place);
  // An entry that is hidden or drawn as a separator has nothing to click, so callers get null and
  // must not read the place. A disabled entry does pass; Highlight and Choose rely on that.
  if (!a || !a->isVisible() || a->isSeparator()) return nullptr;
  *where = m->actionGeometry(a);
  return where->isValid() ? a : nullptr;
}

}  // namespace

PopupScript::PopupScript() { BeginPopupScript("A pop-up script is already active"); }
PopupScript::~PopupScript() { EndPopupScript(); }
// The runtime holds its queue from the script's making to its end.
PopupAnswers& PopupScript::Answers() const { return *RunningPopupScript(); }
// Actions are used first in, first out: PopUpAtMouse takes the front one for the next pop-up that
// has something to show.
void PopupScript::OnPopUp(std::function<void(Menu&)> action) { Answers().actions.push_back(std::move(action)); }
// Counts the actions no pop-up has taken yet; an action leaves the queue before it runs.
int PopupScript::PendingActions() const { return static_cast<int>(Answers().actions.size()); }
// A menu is listed even when no action was queued for it, but not when it had no shown entry after
// Opening.
const std::vector<std::string>& PopupScript::Shown() const { return Answers().shown; }

namespace user {

bool OpenMenu(MenuBar& bar, MenuAction& entry) {
  QMenuBar* b = bar.Internals().bar;
  QAction* a = bar.Internals().ActionOf(entry);
  if (!b || !a || !a->isVisible() || !a->isEnabled() || !a->menu() || !bar.Visible()) return false;
  b->window()->activateWindow();
  // Making the entry active is what drops its menu; the result below is read from the menu itself,
  // after pending events have run.
  b->setActiveAction(a);
  QApplication::processEvents();
  return a->menu()->isVisible();
}

bool Highlight(Menu& menu, MenuAction& entry, int place) {
  QRect where;
  QAction* a = ShownAction(menu, entry, place, &where);
  if (!a) return false;
  QMenu* m = menu.Internals().menu;
  SendMouse(m, QEvent::MouseMove, where.center(), Qt::NoButton);
  // The menu's own idea of its active entry decides the result. Disabled entries can become active
  // through MenuStyle in menus.cpp.
  return m->activeAction() == a;
}

// An entry with a sub-menu gives true once that sub-menu shows. Another entry gets a full click
// and gives true when it was enabled; a disabled one is clicked too, but gives false.
bool Choose(Menu& menu, MenuAction& entry, int place) {
  QRect where;
  QAction* a = ShownAction(menu, entry, place, &where);
  if (!a) return false;
  // A handler run by these events may delete the menu, so it is held by a pointer that turns null
  // with it.
  QPointer<QMenu> m = menu.Internals().menu;
  SendMouse(m, QEvent::MouseMove, where.center(), Qt::NoButton);
  if (a->menu()) {
    // The key opens a sub-menu at once; the mouse would wait for a timer.
    SendKey(m, m->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
    return a->menu()->isVisible();
  }
  // Read before the click, because the entry's Chosen may disable or delete it.
  const bool takes = a->isEnabled();
  SendMouse(m, QEvent::MouseButtonPress, where.center(), Qt::LeftButton);
  if (m) SendMouse(m, QEvent::MouseButtonRelease, where.center(), Qt::LeftButton);
  return takes;
}

void Escape() {
  if (QWidget* popup = QApplication::activePopupWidget()) SendKey(popup, Qt::Key_Escape);
}

void CloseMenus() {
  // Bounded: each close takes one pop-up away.
  for (int i = 0; i < 64; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  QApplication::processEvents();
}

void Keystroke(Form& form, int keyCode, int shift) {
  const int qtKey = QtKeyOfVirtualKey(keyCode);
  if (qtKey == 0) return;
  const Qt::KeyboardModifiers mods = ModifiersOf(shift);
  // An open menu takes the key first, and the form is then not activated. Without one the form's
  // window is made active, so that the key goes to its focused control, or to the window itself
  // when nothing has the focus.
  QWidget* target = QApplication::activePopupWidget();
  if (!target) {
    FormWindow* window = form.Internals().window;
    window->activateWindow();
    QApplication::processEvents();
    target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
  }
  // True means a shortcut used the key, so the target must not get the press as well or the key
  // would act twice.
  if (qt_sendShortcutOverrideEvent(target, 0, qtKey, mods)) {
    // The shortcut took the press; the key still comes up.
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods);
    QApplication::sendEvent(target, &release);
    return;
  }
  SendKey(target, qtKey, mods);
}

void RightClick(MenuBar& bar) {
  QMenuBar* b = bar.Internals().bar;
  if (!b) return;
  const QPoint at(2, 2);
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, b->mapToGlobal(at));
  // Ends in BarRightClickFilter in menus.cpp, which calls the bar's RightClick with this point
  // turned into twips.
  QApplication::sendEvent(b, &e);
}

bool Press(ToolBar& bar, std::string_view key) {
  ToolButton* button = bar.Button(key);
  // The bar's own visibility is asked too, since a button can be marked visible on a hidden bar.
  if (!button || !button->Enabled() || !button->Visible() || !bar.Visible()) return false;
  auto* widget = static_cast<QToolBar*>(bar.Internals().widget.data());
  auto* tool = qobject_cast<QToolButton*>(widget->widgetForAction(button->Internals().action));
  // An action placed on the bar as something other than a tool button has nothing to click.
  if (!tool) return false;
  tool->click();
  return true;
}

void RightClick(ToolBar& bar, std::string_view key) {
  auto* widget = static_cast<QToolBar*>(bar.Internals().widget.data());
  QWidget* target = widget;
  // An empty key aims at the bar itself; a key the bar does not know does nothing.
  if (!key.empty()) {
    ToolButton* button = bar.Button(key);
    if (!button) return;
    target = widget->widgetForAction(button->Internals().action);
    if (!target) return;
  }
  const QPoint at(3, 3);
  SendMouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
  SendMouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton);
}

}  // namespace user
}  // namespace zt::forms
