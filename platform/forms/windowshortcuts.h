// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_WINDOWSHORTCUTS_H
#define PLATFORM_FORMS_WINDOWSHORTCUTS_H

// Keys a window takes before its focused control, wherever the focus is
// inside the window (its MDI children included): menu shortcuts.  A key is
// taken only while it is enabled; otherwise it goes on to the focused
// control.  A control that edits text keeps its own editing keys (Del,
// Ctrl+C ...) while it has the focus.
//
// Keys are Windows virtual-key codes with shift flags 1 Shift, 2 Ctrl,
// 4 Alt.

#include <functional>
#include <memory>

namespace zt::forms {

class Form;

class WindowShortcuts {
 public:
  explicit WindowShortcuts(Form& form);
  ~WindowShortcuts();
  WindowShortcuts(const WindowShortcuts&) = delete;
  WindowShortcuts& operator=(const WindowShortcuts&) = delete;

  // Listens for the key; enabled says whether the window takes it now.
  void Set(int keyCode, int shift, bool enabled);
  bool Enabled(int keyCode, int shift) const;
  void Remove(int keyCode, int shift);

  std::function<void(int keyCode, int shift)> Pressed;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_WINDOWSHORTCUTS_H
