// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MENUINPUT_H
#define PLATFORM_FORMS_MENUINPUT_H

// What a person does with menus, toolbars and keys, done by a program
// (tests, demonstrations): the same window-system events reach the menus,
// so a hidden entry cannot be reached and a disabled one cannot be chosen.
//
// A pop-up menu runs modally; while a PopupScript is active, each pop-up
// runs the next queued action on itself instead of waiting for a person,
// and is dismissed (as by a click elsewhere) when the action leaves it
// open.  With no action queued it is dismissed at once.  One script is
// active at a time, as with a DialogScript: the runtime keeps its queue.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::forms {

class Form;
class Menu;
class MenuAction;
class MenuBar;
struct PopupAnswers;
class ToolBar;

class PopupScript {
 public:
  PopupScript();
  ~PopupScript();
  PopupScript(const PopupScript&) = delete;
  PopupScript& operator=(const PopupScript&) = delete;

  void OnPopUp(std::function<void(Menu&)> action);
  int PendingActions() const;
  // Names of the menus popped up, in order.
  const std::vector<std::string>& Shown() const;

 private:
  PopupAnswers& Answers() const;
};

namespace user {

// Clicks a menu bar entry: its menu opens.  False when the entry is
// hidden, disabled or opens nothing.
bool OpenMenu(MenuBar& bar, MenuAction& entry);
// Moves the mouse onto an entry of an open menu (disabled ones too);
// false when the entry is not shown there.
bool Highlight(Menu& menu, MenuAction& entry, int place = 1);
// Clicks an entry of an open menu: a sub-menu opens, any other entry is
// chosen (nothing happens when it is disabled).  False when the entry is
// not shown there.  place picks the entry's second place and so on when
// it stands more than once in the menu.
bool Choose(Menu& menu, MenuAction& entry, int place = 1);
// Esc in the innermost open menu.
void Escape();
// Closes every open menu, as a click elsewhere does.
void CloseMenus();
// A key typed in the form, as the window system delivers it: the window's
// shortcuts first, then the focused control (or an open menu).
void Keystroke(Form& form, int keyCode, int shift = 0);
// A right click on the menu bar.
void RightClick(MenuBar& bar);
// Clicks a toolbar button; false when it is hidden or disabled.
bool Press(ToolBar& bar, std::string_view key);
// A right click on a toolbar button, or on the bar when key is empty.
void RightClick(ToolBar& bar, std::string_view key = {});

}  // namespace user
}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MENUINPUT_H
