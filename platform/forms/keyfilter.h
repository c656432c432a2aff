// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_KEYFILTER_H
#define PLATFORM_FORMS_KEYFILTER_H

// The program's keyboard layer: every key the user presses or releases in
// a window of the program (its dialogs and open menus included) reaches
// the filter first, before the window's shortcuts and before the focused
// control.  A handler that returns true, or sets the key code to 0,
// swallows the key: no shortcut runs and no control sees it.
//
// Keys are Windows virtual-key codes (keycodes.h), the keypad's digits
// 96-105, * 106, + 107, - 109, . 110 and / 111 told apart; shift flags are
// 1 Shift, 2 Ctrl, 4 Alt.  Each press reaches KeyDown once, however the
// window system delivers it (the shortcut check and then the press, or
// the press alone); a held key repeats its press.  Keys without a code
// pass by.
//
// While it lives the filter sees the keys of the running application;
// UI thread only.

#include <functional>
#include <memory>

namespace zt::forms {

class KeyFilter {
 public:
  using Handler = std::function<bool(int& keyCode, int& shift)>;

  // The forms runtime must be running.
  KeyFilter(Handler keyDown, Handler keyUp);
  ~KeyFilter();
  KeyFilter(const KeyFilter&) = delete;
  KeyFilter& operator=(const KeyFilter&) = delete;

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_KEYFILTER_H
