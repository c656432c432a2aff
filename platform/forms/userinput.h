// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_USERINPUT_H
#define PLATFORM_FORMS_USERINPUT_H

// What a person at the screen does, done by a program (tests, scripted
// answers): the same window-system events reach the controls, so a
// disabled button cannot be pressed and typing fires Change key by key.

#include <cstdint>
#include <string>
#include <vector>

namespace zt::forms {

class CheckBox;
class ComboBox;
class CommandButton;
class Control;
class Form;
class ListView;
class OptionButton;
class TextBox;
class TreeView;

namespace user {

// Clicks the button with the mouse; nothing happens when it is disabled or
// hidden.  Returns whether the click reached it.
bool Press(CommandButton& button);
bool Press(CheckBox& box);
bool Press(OptionButton& button);
// Puts the focus on the control, as Tab would.
void Focus(Control& control);
// Types text into the box (or the combo's edit field) at its cursor.
void Type(TextBox& box, const std::string& text);
void Type(ComboBox& box, const std::string& text);
// Chooses an item of the list, as the mouse does.
void Choose(ComboBox& box, int index);
void ClickNode(TreeView& tree, int index);
// Clicks a row of a list view (1-based) with the left button.
void ClickItem(ListView& view, int index);
// Presses the left button at (x1, y1) of the control, moves to (x2, y2)
// with it held and releases it there; twips of the control, as its mouse
// events give them.
void Drag(Control& control, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The same gesture in its steps, for what happens while the button is
// held: the press, a move with the button held, the release.
void HoldMouse(Control& control, int32_t x, int32_t y);
void MoveHeldMouse(Control& control, int32_t x, int32_t y);
void ReleaseMouse(Control& control, int32_t x, int32_t y);
// A key on the form's focused control: Windows key code, shift flags.
void PressKey(Form& form, int keyCode, int shift = 0);
// A key where the keyboard focus is, in whichever window holds it.
void PressKeyAtFocus(int keyCode, int shift = 0);
// Only the press of a key where the focus is: for a key that acts on its
// release, whose release may reach another window.
void KeyDownAtFocus(int keyCode, int shift = 0);
// A key in the window of that form name (its focused control, else the
// window), wherever the keyboard focus is: as when the window manager has
// given that window the focus.
void PressKeyInWindow(const std::string& formName, int keyCode, int shift = 0);
// Letters, digits and blanks typed where the keyboard focus is, key by
// key, each with the character it types.
void TypeAtFocus(const std::string& text);
// The window's close box.
void CloseBox(Form& form);
// A click into a child window of an MDI parent: its area makes it the
// active child, as it does for a click anywhere on it.
void ClickIntoMdiChild(Form& form);

// What a person sees: every window shown on the screen as "name caption"
// (top-level windows and the children of MDI parents, in no set order),
// and the window and control that have the keyboard focus as
// "window.control" ("" when none has).
std::vector<std::string> ShownWindows();
std::string FocusedControl();

}  // namespace user
}  // namespace zt::forms

#endif  // PLATFORM_FORMS_USERINPUT_H
