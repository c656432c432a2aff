// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_SHORTCUTKEYS_H
#define OUTSIDE_COMMANDBAR_SHORTCUTKEYS_H

// Shortcut keys of tools as codes: 0 none; 1-26 Ctrl+A..Ctrl+Z; 27-38
// F1..F12; 39-50 Ctrl+F1..F12; 51-62 Shift+F1..F12; 63-74 Ctrl+Shift+F1..
// F12; 75 Ctrl+Insert; 76 Shift+Insert; 77 Del; 78 Shift+Del.  Keys are
// Windows virtual-key codes with shift flags 1 Shift, 2 Ctrl, 4 Alt, as
// the forms runtime gives them.

#include <cstdint>
#include <string>
#include <string_view>

namespace zt::commandbar {

inline constexpr int16_t kLastShortcut = 78;

// "Ctrl+O", "F3", "Shift+Del" ... (letters without regard to case; "Del"
// or "Delete", "Ins" or "Insert"); 0 for "", -1 for anything else.
int16_t ShortcutFromText(std::string_view text);
// The text shown beside a caption; "" for 0 or an unknown code.
std::string ShortcutText(int16_t code);

struct KeyStroke {
  int keyCode = 0;
  int shift = 0;
};
// The key of a code ({0, 0} for none).
KeyStroke ShortcutKey(int16_t code);
// The code of a key; 0 when no shortcut is that key.
int16_t ShortcutFromKey(int keyCode, int shift);

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_SHORTCUTKEYS_H
