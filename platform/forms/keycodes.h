// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_KEYCODES_H
#define PLATFORM_FORMS_KEYCODES_H

// The program speaks of keys by their Windows virtual-key codes (letters and
// digits as their ASCII capitals, F1 112, Enter 13...).  These convert
// between them and the window system's key numbers, for every part that
// meets raw key events (the forms runtime, the controls that make their own
// widgets).

namespace zt::forms {

constexpr int kVkNumLock = 144;
constexpr int kVkScrollLock = 145;

// The virtual-key code of a Qt key number; 0 when the key has none.  The
// keypad's digits (96-105) are told apart by the event's keypad modifier,
// which the control's key events add.
int VirtualKeyOf(int qtKey);
// The same for a key of the keypad (the event's keypad modifier): its
// digits and operators have codes of their own (96-111).
int VirtualKeyOf(int qtKey, bool keypad);
// The Qt key number of a virtual-key code; 0 when there is none.
int QtKeyOfVirtualKey(int keyCode);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_KEYCODES_H
