// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_TAVRIX_H
#define OUTSIDE_COMMANDBAR_TAVRIX_H

// The command bar of the main window (the frame's ActiveTB): the whole
// menu tree as named bars of tools, each tool addressed by an id that is
// unique without regard to case.  It is built from the stored layout
// (catalogue.h) and starts every run from it; nothing done at run time
// carries over.
//
// The program reads and writes tools, adds and removes run-time tools,
// chooses the window's menu bar and pops menus up.  The control decides
// nothing: it shows what the program writes and reports what the user
// does through five events to the sinks advised to it.  It never fires
// an event for the program's own writes.
//
// What the user does reaches the model through a view (commandbarview.h
// draws it with the forms runtime's menus); the User* members are that
// view's road in, and they apply the control's rules: a hidden or
// disabled tool, a sub-menu entry and a separator fire no click, by mouse
// or key; a highlight fires for disabled tools too; every menu opening is
// matched by one closing.
//
// One thread, the user interface's.  Indexes are 1-based.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/commandbar/bar.h"
#include "outside/commandbar/tool.h"

namespace zt::commandbar {

struct Catalogue;
class Tavrix;

// The events, in the control's order.  Each runs under zt::Guard, so a
// failing handler is reported and never crosses into the window system.
class TavrixEvents {
 public:
  virtual ~TavrixEvents() = default;
  // An enabled, visible command or check item was chosen (mouse, access
  // key, shortcut or a pop-up's entry).
  virtual void ToolClick(Tool& tool) { (void)tool; }
  // The user moved onto an entry, disabled ones included.
  virtual void ToolHighlight(Tool& tool) { (void)tool; }
  // A menu, sub-menu or pop-up is about to be drawn; what the handler
  // changes shows in it.
  virtual void MenuOpening() {}
  // One of them has closed (once for each opening).
  virtual void MenuClosed() {}
  // A right click on the command bar's own area (the menu bar); the
  // arguments are the point in twips from the bar's top left.
  virtual void BarRightClick(int32_t x, int32_t y) { (void)x, (void)y; }
};

// What changed in a tool (ToolChanged's flags).
namespace change {
inline constexpr unsigned kName = 1;
inline constexpr unsigned kTag = 2;
inline constexpr unsigned kState = 4;
inline constexpr unsigned kEnabled = 8;
inline constexpr unsigned kVisible = 16;
inline constexpr unsigned kType = 32;
}  // namespace change

// The drawing side.  It hears every change as it happens (inside the
// write), so a change made while a menu opens shows in that menu.
class TavrixView {
 public:
  virtual ~TavrixView() = default;
  virtual void ToolAdded(Tool& tool) { (void)tool; }
  virtual void ToolChanged(Tool& tool, unsigned what) { (void)tool, (void)what; }
  // After the tool has left every bar (BarChanged came first).
  virtual void ToolRemoved(Tool& tool) { (void)tool; }
  virtual void BarChanged(Bar& bar) { (void)bar; }
  virtual void MenuBarChanged(Bar& bar) { (void)bar; }
  // Opens root's bar at the mouse and returns once it has closed, after
  // the chosen entry's click has run.
  virtual void PopUp(Tool& root) { (void)root; }
};

// The program's reading of a tool's id: asked once for every tool, as it
// is made, to set the tool's command (Tool::SetCommand), so a click
// carries the command with it.
class ToolBinder {
 public:
  virtual ~ToolBinder() = default;
  virtual void Bind(Tool& tool) = 0;
};

// All tools, stored and run-time, in a stable order: the stored layout's,
// then run-time tools as they were added.
class ToolCollection {
 public:
  // Creates a tool that stands on no bar yet: Enabled, Visible, state 0,
  // tag 0, type 0, no shortcut.  An id already held (without regard to
  // case) or an empty one raises kErrToolExists.
  std::shared_ptr<Tool> Add(std::string_view id);
  // Deletes the tool, so it also leaves every bar; an unknown id raises
  // kErrNoSuchTool.
  void Remove(std::string_view id);
  int32_t Count() const;
  // By position 1..Count (error 9 outside) or by id (kErrNoSuchTool).
  std::shared_ptr<Tool> Item(int32_t index) const;
  std::shared_ptr<Tool> Item(std::string_view id) const;
  // The tool of that id, or null.
  std::shared_ptr<Tool> Find(std::string_view id) const;

 private:
  friend class Tavrix;
  explicit ToolCollection(Tavrix& owner) : owner_(owner) {}
  Tavrix& owner_;
};

class Tavrix {
 public:
  // Builds the stored layout; the first bar becomes the menu bar.
  explicit Tavrix(const Catalogue& layout);
  ~Tavrix();
  Tavrix(const Tavrix&) = delete;
  Tavrix& operator=(const Tavrix&) = delete;

  ToolCollection& Tools() { return tools_; }
  std::shared_ptr<Tool> Tools(std::string_view id) const { return tools_.Item(id); }
  std::shared_ptr<Tool> Tools(int32_t index) const { return tools_.Item(index); }
  // A stored bar by its name as given (kErrNoSuchBar), or by 1-based
  // position in the stored order (error 9): Bars(1) is the first stored
  // bar, "Main Menu".
  Bar& Bars(std::string_view name) const;
  Bar& Bars(int32_t index) const;
  int32_t BarCount() const;

  // Makes that bar the window's menu bar; an empty one ("Null Menu")
  // leaves no menu bar shown.
  void SetMenuBar(std::string_view barName);
  Bar& MenuBar() const;
  // Pops root's bar up at the mouse, modally: returns once the menu has
  // closed, after the chosen entry's click.  kErrNotAPopup when root opens
  // no bar.  Without a view nothing is shown.
  void PopUp(Tool& root);

  void Advise(TavrixEvents* sink);
  void Unadvise(TavrixEvents* sink);
  void SetView(TavrixView* view);  // not owned; null for none
  // Binds every tool made so far, and from now on each tool as it is
  // added.  Not owned; null for none (tools added then stay unbound).
  void SetBinder(ToolBinder* binder);

  // --- the view's road in ---------------------------------------------
  // The user chose the tool; a click fires unless it is removed, hidden,
  // disabled, a sub-menu or a separator.
  void UserChose(Tool& tool);
  void UserHighlighted(Tool& tool);
  void UserMenuOpening();
  // Fires only while an opening is unmatched.
  void UserMenuClosed();
  void UserRightClick(int32_t x, int32_t y);
  // The key of a shortcut code: clicks ShortcutOwner(code); false when no
  // tool takes it.
  bool UserPressedShortcut(int16_t code);

  // The tool a shortcut belongs to: the first, in collection order, of the
  // commands and check items carrying it that is enabled and shown - it
  // and every sub-menu above it visible, up to the first stored bar or a
  // pop-up root (a sub-menu on no bar).  Null when none.
  Tool* ShortcutOwner(int16_t code) const;
  // Every code some tool carries.
  std::vector<int16_t> ShortcutCodes() const;
  // Menus opened and not yet closed.
  int OpenMenus() const;

  struct Impl;

 private:
  friend class Tool;
  friend class BarTools;
  friend class ToolCollection;
  std::unique_ptr<Impl> d_;
  ToolCollection tools_;
};

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_TAVRIX_H
