// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/keyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/keycodes.h"

namespace zt::forms {
namespace {

// The code of a key event, the keypad's keys with codes of their own.
int CodeOf(const QKeyEvent& key) {
  return VirtualKeyOf(key.key(), (key.modifiers() & Qt::KeypadModifier) != 0);
}

// An event is the user's key at its first receiver: an open menu, else
// the focused widget, else the window that has no focused widget.  The
// same event then travels up to the parents, which are passed by.
bool FirstReceiver(QObject* receiver) {
  if (!receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  if (QWidget* popup = QApplication::activePopupWidget()) return widget == popup;
  if (QWidget* focus = QApplication::focusWidget()) return widget == focus;
  return widget->isWindow();
}

}  // namespace

struct KeyFilter::Impl final : QObject {
  Impl(Handler down, Handler up) : keyDown(std::move(down)), keyUp(std::move(up)) {}

  bool Decide(const Handler& handler, int code, int shift) {
    if (!handler) return false;
    bool swallow = false;
    zt::Guard("KeyFilter", [&] {
      int key = code, flags = shift;
      swallow = handler(key, flags) || key == 0;
    });
    return swallow;
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
      return false;
    if (!FirstReceiver(receiver)) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const int code = CodeOf(key);
    if (code == 0) return false;
    const int shift = ShiftFlagsOf(static_cast<int>(key.modifiers()));
    switch (type) {
      case QEvent::ShortcutOverride:
        // The press as the shortcuts see it first: decided here, before
        // any shortcut; the press that follows (when no shortcut took
        // it) gets the same answer.  A press sent by a program is checked
        // for shortcuts once more on its way: the same press, decided.
        if (!Pending(code, shift)) {
          pending = Press{code, shift, Decide(keyDown, code, shift)};
          hasPending = true;
        }
        if (pending.swallow) {
          event->accept();  // no shortcut runs
          return true;
        }
        return false;
      case QEvent::KeyPress:
        if (Pending(code, shift)) {
          hasPending = false;
          return pending.swallow;
        }
        hasPending = false;
        return Decide(keyDown, code, shift);
      default:
        // A press a shortcut took has no key press: its release ends it.
        if (hasPending && pending.code == code) hasPending = false;
        return Decide(keyUp, code, shift);
    }
  }

  bool Pending(int code, int shift) const {
    return hasPending && pending.code == code && pending.shift == shift;
  }

  // The press decided at its shortcut check.
  struct Press {
    int code = 0, shift = 0;
    bool swallow = false;
  };
  Handler keyDown, keyUp;
  Press pending;
  bool hasPending = false;
};

KeyFilter::KeyFilter(Handler keyDown, Handler keyUp)
    : d_(std::make_unique<Impl>(std::move(keyDown), std::move(keyUp))) {
  if (!QApplication::instance()) Raise(zt::errnum::kInvalidCall, "The forms runtime is not running");
  QApplication::instance()->installEventFilter(d_.get());
}

KeyFilter::~KeyFilter() {
  if (QApplication::instance()) QApplication::instance()->removeEventFilter(d_.get());
}

}  // namespace zt::forms
