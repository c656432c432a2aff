// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/windowshortcuts.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include <map>
#include <utility>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/menus_p.h"

namespace zt::forms {

// Keeps one QShortcut for each pair of key code and shift flags, made on the first Set and
// afterwards only switched on or off. The form's window is the parent of the shortcuts, so Qt may
// delete them before this object goes; the QPointer then reads null, Set makes a new one and the
// destructor deletes nothing. An activated shortcut passes the original codes to Pressed.
struct WindowShortcuts::Impl {
  Form* form = nullptr;
  std::map<std::pair<int, int>, QPointer<QShortcut>> keys;
};

WindowShortcuts::WindowShortcuts(Form& form) : d_(std::make_unique<Impl>()) { d_->form = &form; }

WindowShortcuts::~WindowShortcuts() {
  for (auto& [key, shortcut] : d_->keys) delete shortcut.data();
}

void WindowShortcuts::Set(int keyCode, int shift, bool enabled) {
  QPointer<QShortcut>& slot = d_->keys[{keyCode, shift}];
  if (!slot) {
    const int qtKey = QtKeyOfVirtualKey(keyCode);
    if (qtKey == 0) {
      // Looking up the slot has already inserted an empty entry, so it is taken out before the
      // error: a refused key leaves no trace.
      d_->keys.erase({keyCode, shift});
      Raise(zt::errnum::kInvalidCall, "No key has the code " + std::to_string(keyCode));
    }
    Qt::KeyboardModifiers mods;
    if (shift & 1) mods |= Qt::ShiftModifier;
    if (shift & 2) mods |= Qt::ControlModifier;
    if (shift & 4) mods |= Qt::AltModifier;
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(mods, Qt::Key(qtKey))),
                                   d_->form->Internals().window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, keyCode, shift] {
      // Pressed is read when the key arrives, so it may be assigned or replaced after Set.
      if (Pressed) {
        zt::Guard(d_->form->Name() + "::Shortcut()", [&] { Pressed(keyCode, shift); });
      }
    });
    slot = shortcut;
  }
  slot->setEnabled(enabled);
}

bool WindowShortcuts::Enabled(int keyCode, int shift) const {
  auto it = d_->keys.find({keyCode, shift});
  return it != d_->keys.end() && it->second && it->second->isEnabled();
}

void WindowShortcuts::Remove(int keyCode, int shift) {
  auto it = d_->keys.find({keyCode, shift});
  if (it == d_->keys.end()) return;
  delete it->second.data();
  d_->keys.erase(it);
}

}  // namespace zt::forms
