// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_COMMANDBARVIEW_H
#define OUTSIDE_COMMANDBAR_COMMANDBARVIEW_H

// Draws a command bar with the forms runtime's menus and brings the user's
// doings back to it: the current menu bar at the top of the frame, every
// bar as a menu, one menu entry per tool (shown in every menu that lists
// it), and the tools' shortcut keys taken by the frame's window.
//
// Every change of the model shows at once, inside the write, so what the
// menu-opening handler changes is in the menu it opens.  A shortcut works
// whichever bar is the menu bar ("Null Menu" included) and belongs to
// Tavrix::ShortcutOwner; a key no tool takes goes on to the focused
// control.
//
// The view must not outlive the model or the frame.

#include <memory>
#include <string>

#include "outside/commandbar/tavrix.h"

namespace zt::forms {
class MdiForm;
class Menu;
class MenuAction;
class MenuBar;
}  // namespace zt::forms

namespace zt::commandbar {

class CommandBarView : public TavrixView {
 public:
  // iconFolder holds <icon>.svg for icons the desktop's theme lacks ("":
  // none).  The view attaches itself to the model.
  CommandBarView(Tavrix& model, zt::forms::MdiForm& frame, std::string iconFolder = "");
  ~CommandBarView() override;
  CommandBarView(const CommandBarView&) = delete;
  CommandBarView& operator=(const CommandBarView&) = delete;

  zt::forms::MenuBar& WindowMenuBar() const;
  zt::forms::Menu& MenuOf(const Bar& bar) const;
  zt::forms::MenuAction& EntryOf(const Tool& tool) const;

  void ToolAdded(Tool& tool) override;
  void ToolChanged(Tool& tool, unsigned what) override;
  void ToolRemoved(Tool& tool) override;
  void BarChanged(Bar& bar) override;
  void MenuBarChanged(Bar& bar) override;
  void PopUp(Tool& root) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_COMMANDBARVIEW_H
