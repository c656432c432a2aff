// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MENUS_H
#define PLATFORM_FORMS_MENUS_H

// Menus: entries (MenuAction), drop-down and pop-up menus (Menu) and the
// menu bar of an MDI frame (MenuBar).
//
// One MenuAction may stand on several menus, and more than once on one;
// its caption, state and check mark show wherever it stands.  Its events
// come only from the user, never from the program's own writes:
// - Chosen: the user chose it (mouse, access key, Enter).  The window
//   system offers only shown, enabled entries that are not separators or
//   sub-menus.  A check mark is never toggled by a choice; only
//   SetCheckMark changes it.
// - Highlighted: the user moved onto it, by mouse or keyboard, disabled
//   entries included.
// A Menu fires Opening before it is drawn (what the handler changes shows
// in it) and Closed after it has gone, once for each Opening, however it
// closes: a choice, Esc, a click elsewhere, a switch of windows, or the
// menu object going away while open.
//
// Shortcut keys are not bound here: SetShortcutText only shows the key
// beside the caption, and the window's keys are WindowShortcuts'.
//
// Icons are looked up in the desktop's icon theme (Adwaita when the
// desktop names none), then in the file given.
//
// Handlers run under zt::Guard.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt::forms {

class Menu;
class MdiForm;

class MenuAction {
 public:
  MenuAction();
  ~MenuAction();
  MenuAction(const MenuAction&) = delete;
  MenuAction& operator=(const MenuAction&) = delete;

  // "&" marks the access key, "&&" stands for "&".
  void SetCaption(const std::string& caption);
  const std::string& Caption() const;
  // The key's name, shown beside the caption ("" for none).
  void SetShortcutText(const std::string& text);
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetVisible(bool visible);
  bool Visible() const;
  void SetCheckMark(bool shown);
  bool CheckMark() const;
  void SetSeparator(bool separator);
  bool IsSeparator() const;
  // The menu this entry opens (null: none); the menu must outlive it or
  // be reset first.
  void SetSubMenu(Menu* menu);
  Menu* SubMenu() const;
  // A theme icon name, and a file to use when the theme has none.
  void SetIcon(const std::string& themeName, const std::string& fallbackFile = "");
  // An icon was found for it.
  bool HasIcon() const;
  void SetToolTip(const std::string& text);

  std::function<void()> Chosen;
  std::function<void()> Highlighted;

  struct Impl;
  Impl& Internals() const { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

class Menu {
 public:
  explicit Menu(std::string name);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& Name() const;
  // The entries in order; an entry listed twice shows twice.
  void SetEntries(const std::vector<MenuAction*>& entries);
  const std::vector<MenuAction*>& Entries() const;
  bool IsOpen() const;
  // Opens the menu at the mouse pointer and returns once it has closed;
  // the chosen entry's Chosen has run by then.  A menu without a shown
  // entry (after Opening) closes at once.
  void PopUpAtMouse();

  std::function<void()> Opening;
  std::function<void()> Closed;

  struct Impl;
  Impl& Internals() const { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

class MenuBar {
 public:
  // The bar at the top of the frame's window, above its client area.
  explicit MenuBar(MdiForm& frame);
  ~MenuBar();
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  void SetEntries(const std::vector<MenuAction*>& entries);
  const std::vector<MenuAction*>& Entries() const;
  void SetVisible(bool visible);
  bool Visible() const;
  // The bar's height in twips; 0 while hidden.
  int32_t Height() const;

  // A right click on the bar; the point in twips from its top left.
  std::function<void(int32_t x, int32_t y)> RightClick;

  struct Impl;
  Impl& Internals() const { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MENUS_H
