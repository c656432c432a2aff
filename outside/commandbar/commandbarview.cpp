// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/commandbarview.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "outside/commandbar/shortcutkeys.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menus.h"
#include "platform/forms/windowshortcuts.h"

namespace zt::commandbar {

using zt::forms::Menu;
using zt::forms::MenuAction;

// Mirrors the command bar model as runtime menus: each bar gets a Menu and each tool a MenuAction,
// found again by the model object's address. The constructor builds both, fills the menus and
// attaches the view; from then on the model's notifications rewrite the entries, menus and keys
// concerned. User actions run the other way, through callbacks into the model's User... methods.
// Menus must exist before entries, because Apply looks up the menu a tool opens.
struct CommandBarView::Impl {
  Impl(Tavrix& m, zt::forms::MdiForm& frame, std::string icons)
      : model(m), iconFolder(std::move(icons)), menuBar(frame), keys(frame) {}

  Tavrix& model;
  std::string iconFolder;
  zt::forms::MenuBar menuBar;
  zt::forms::WindowShortcuts keys;
  // Menus first: entries refer to them and go before them.
  std::unordered_map<const Bar*, std::unique_ptr<Menu>> menus;
  std::unordered_map<const Tool*, std::unique_ptr<MenuAction>> entries;

  MenuAction& Entry(const Tool& tool) { return *entries.at(&tool); }

  // Icon, shortcut text and tool tip are set here once; Apply does not touch them. The callbacks
  // keep a raw Tool pointer, so the entry must be erased when its tool is removed.
  void MakeEntry(Tool& tool) {
    auto entry = std::make_unique<MenuAction>();
    Tool* t = &tool;
    entry->Chosen = [this, t] { model.UserChose(*t); };
    entry->Highlighted = [this, t] { model.UserHighlighted(*t); };
    if (!tool.Icon().empty()) {
      // With folder "icons" and icon "open" this gives "icons/open.svg"; with no folder the file
      // name stays empty and only the icon's name is passed.
      const std::string file = iconFolder.empty() ? "" : iconFolder + "/" + tool.Icon() + ".svg";
      entry->SetIcon(tool.Icon(), file);
    }
    entry->SetShortcutText(ShortcutText(tool.Shortcut()));
    entry->SetToolTip(tool.ToolTip());
    MenuAction& e = *entry;
    entries[&tool] = std::move(entry);
    Apply(tool, e);
  }

  void Apply(const Tool& tool, MenuAction& e) {
    const bool subMenu = tool.Type() == kTypeSubMenu;
    const bool separator = tool.Type() == kTypeSeparator;
    e.SetSeparator(separator);
    e.SetCaption(tool.Name());
    e.SetEnabled(tool.Enabled());
    e.SetVisible(tool.Visible());
    // A check mark whenever the program checked the tool, whatever its kind.
    e.SetCheckMark(tool.State() == 1 && !subMenu && !separator);
    // Both the type and the bar are tested: a tool turned from a sub-menu into a command keeps its
    // bar but must lose the menu here.
    e.SetSubMenu(subMenu && tool.Menu() ? menus.at(tool.Menu()).get() : nullptr);
  }

  std::vector<MenuAction*> EntriesOf(const Bar& bar) {
    std::vector<MenuAction*> list;
    list.reserve(bar.Entries().size());
    for (const auto& tool : bar.Entries()) list.push_back(&Entry(*tool));
    return list;
  }

  void ShowMenuBar() {
    const Bar& bar = model.MenuBar();
    menuBar.SetEntries(EntriesOf(bar));
    // An empty bar ("Null Menu") leaves no menu bar.
    const bool any = std::any_of(bar.Entries().begin(), bar.Entries().end(),
                                 [](const auto& t) { return t->Visible(); });
    menuBar.SetVisible(any);
  }

  // The key is taken only while some tool can use it. A code without a key yields keyCode 0 and is
  // skipped.
  void UpdateKey(int16_t code) {
    const KeyStroke key = ShortcutKey(code);
    if (key.keyCode != 0) keys.Set(key.keyCode, key.shift, model.ShortcutOwner(code) != nullptr);
  }
  void UpdateKeys() {
    for (int16_t code : model.ShortcutCodes()) UpdateKey(code);
  }
};

CommandBarView::CommandBarView(Tavrix& model, zt::forms::MdiForm& frame, std::string iconFolder)
    : d_(std::make_unique<Impl>(model, frame, std::move(iconFolder))) {
  for (int32_t b = 1; b <= model.BarCount(); ++b) {
    Bar& bar = model.Bars(b);
    auto menu = std::make_unique<Menu>(bar.Name());
    menu->Opening = [this] { d_->model.UserMenuOpening(); };
    menu->Closed = [this] { d_->model.UserMenuClosed(); };
    d_->menus[&bar] = std::move(menu);
  }
  for (int32_t i = 1; i <= model.Tools().Count(); ++i) d_->MakeEntry(*model.Tools(i));
  // Filled only now, because a bar may list any tool and EntriesOf throws for one without an
  // entry.
  for (auto& [bar, menu] : d_->menus) menu->SetEntries(d_->EntriesOf(*bar));
  d_->ShowMenuBar();
  d_->menuBar.RightClick = [this](int32_t x, int32_t y) { d_->model.UserRightClick(x, y); };
  d_->keys.Pressed = [this](int keyCode, int shift) {
    d_->model.UserPressedShortcut(ShortcutFromKey(keyCode, shift));
  };
  d_->UpdateKeys();
  // Attached last, so no notification can arrive while menus or entries are still missing.
  model.SetView(this);
}

CommandBarView::~CommandBarView() {
  // Detached first, so the model cannot call into a view that is being taken apart.
  d_->model.SetView(nullptr);
  // Menus off every entry before either goes.
  for (auto& [bar, menu] : d_->menus) menu->SetEntries({});
  d_->menuBar.SetEntries({});
  d_->entries.clear();
  d_->menus.clear();
}

zt::forms::MenuBar& CommandBarView::WindowMenuBar() const { return d_->menuBar; }
Menu& CommandBarView::MenuOf(const Bar& bar) const { return *d_->menus.at(&bar); }
MenuAction& CommandBarView::EntryOf(const Tool& tool) const { return d_->Entry(tool); }

void CommandBarView::ToolAdded(Tool& tool) { d_->MakeEntry(tool); }

void CommandBarView::ToolChanged(Tool& tool, unsigned what) {
  d_->Apply(tool, d_->Entry(tool));
  // Name, tag and state play no part in Tavrix::ShortcutOwner, so only these three changes can
  // move a key.
  if (what & (change::kVisible | change::kEnabled | change::kType)) {
    // Menu() is tested too because a tool that has just stopped being a sub-menu already reports
    // its new type.
    if (tool.Type() == kTypeSubMenu || tool.Menu()) {
      d_->UpdateKeys();  // the keys of everything below it
    } else if (tool.Shortcut() != 0) {
      d_->UpdateKey(tool.Shortcut());
    }
  }
  if (what & change::kVisible) {
    const auto& top = d_->model.MenuBar().Entries();
    if (std::any_of(top.begin(), top.end(), [&](const auto& t) { return t.get() == &tool; })) {
      d_->ShowMenuBar();
    }
  }
}

void CommandBarView::ToolRemoved(Tool& tool) {
  // ToolCollection::Remove has sent BarChanged for every bar that listed the tool, so no menu
  // refers to the entry any more.
  d_->entries.erase(&tool);
  d_->UpdateKeys();
}

void CommandBarView::BarChanged(Bar& bar) {
  d_->menus.at(&bar)->SetEntries(d_->EntriesOf(bar));
  if (&bar == &d_->model.MenuBar()) d_->ShowMenuBar();
  d_->UpdateKeys();
}

// Keys stay as they are: reachability is counted from the first stored bar, not from the current
// menu bar.
void CommandBarView::MenuBarChanged(Bar&) { d_->ShowMenuBar(); }

void CommandBarView::PopUp(Tool& root) {
  if (root.Menu()) d_->menus.at(root.Menu())->PopUpAtMouse();
}

}  // namespace zt::commandbar
