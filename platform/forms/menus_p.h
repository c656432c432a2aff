// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MENUS_P_H
#define PLATFORM_FORMS_MENUS_P_H

// Private to platform/forms: the window-system side of menus.

#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/keycodes.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/forms/toolbar.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zt::forms {

// A menu or a menu bar: what lists actions.  An action listed twice gets
// a copy for its second place, since the window system shows an action
// once per widget.
struct ActionHost {
  QPointer<QWidget> widget;
  std::vector<MenuAction*> entries;
  std::vector<QPointer<QAction>> copies;  // made for this host, parented to it
  QPointer<QAction> highlighted;          // the entry the user is on

  void SetEntries(const std::vector<MenuAction*>& list);
  // The action going away: off the list (its QActions leave by themselves).
  void Forget(MenuAction* action);
  // The user moved onto a (the window system may say so again for the
  // same entry): Highlighted fires when the entry changes.
  void Hovered(QAction* a);
  // The window-system action of entry at its place-th place (from 1) in
  // this host; null when it has no such place.
  QAction* ActionOf(const MenuAction& entry, int place = 1) const;
};

struct MenuAction::Impl {
  MenuAction* self = nullptr;
  QAction* primary = nullptr;  // owned
  std::vector<QPointer<QAction>> copies;
  std::vector<ActionHost*> hosts;  // each host listing it, once
  std::string caption;
  std::string shortcutText;
  std::string toolTip;
  QIcon icon;
  // The icon is looked up when a menu showing the entry first opens: the
  // theme lookup is the dearest part of building hundreds of entries.
  std::string iconTheme;
  std::string iconFile;
  bool iconPending = false;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  bool separator = false;
  Menu* subMenu = nullptr;

  QAction* NewCopy(QWidget* parent);
  QString Text() const;  // the caption, and the key after a tab
  void Apply(QAction* action) const;
  void ForEach(const std::function<void(QAction*)>& change) const;
  void LoadPendingIcon();
  void Connect(QAction* action);
};

struct Menu::Impl : ActionHost {
  Menu* self = nullptr;
  std::string name;
  QMenu* menu = nullptr;  // owned
  std::vector<MenuAction*> openers;  // actions whose sub-menu this is
  bool open = false;
  bool openingFired = false;  // PopUpAtMouse fired Opening already
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  void FireOpening();
  void FireClosed();
  bool HasShownEntry() const;
};

struct MenuBar::Impl : ActionHost {
  QPointer<QMenuBar> bar;  // a child of the frame's window
  bool visible = true;
};

struct ToolButton::Impl {
  ToolBar* bar = nullptr;
  std::string key;
  int32_t command = -1;
  ButtonStyle style = ButtonStyle::Default;
  QAction* action = nullptr;  // owned by the toolbar widget
  // The picture asked for, looked up once the button can be seen.
  std::string iconTheme, iconFile;
  bool iconPending = false;
  void LoadPendingIcon();
};

// The entry behind a window-system action (null for none).
MenuAction::Impl* EntryOf(QAction* action);

// The theme icon, else the file's picture, else none.
QIcon LoadIcon(const std::string& themeName, const std::string& fallbackFile);

// Looks up the pictures the bar's visible buttons wait for: a button's
// picture is looked up once its bar is about to be seen (ToolButton's
// SetImage, SetVisible, the bar's show, its window's Form::Show).
void LoadVisibleButtonIcons(ToolBar& bar);


}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MENUS_P_H
