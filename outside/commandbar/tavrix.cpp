// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/tavrix.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarerrors.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace zt::commandbar {

// Holds the state that the tools, the bars, both collections and the control itself work on. Tools
// are shared with callers, while bars belong to the control, and the two refer to each other by
// raw pointers, so whoever removes one must cut the links on both sides. Edits change the model
// first and then tell the attached view, which reads the new values back. User actions come in
// through the User... methods, are checked against the tool's present state and go out to the
// advised sinks.
struct Tavrix::Impl {
  std::vector<std::shared_ptr<Tool>> tools;  // collection order
  // Folded keys make ids unique without regard to case. Both id maps must hold the same tools, so
  // adding and removing touch the two together.
  std::unordered_map<std::string, std::shared_ptr<Tool>> byId;  // folded ids
  // The same by each id as it was given: the program asks by those, and a
  // lookup that finds one folds nothing.
  struct ExactHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The transparent hash and std::equal_to<> let a string_view be looked up without building a
  // std::string.
  std::unordered_map<std::string, std::shared_ptr<Tool>, ExactHash, std::equal_to<>> byExactId;
  // Held by pointer so that a Bar's address stays fixed; tools, byName and the view all keep it.
  // Never empty once constructed, which BarShown relies on.
  std::vector<std::unique_ptr<Bar>> bars;                       // stored order
  std::unordered_map<std::string, Bar*> byName;
  // Several tools may share a code; ShortcutOwner takes the first usable one, so the order in each
  // list matters.
  std::map<int16_t, std::vector<Tool*>> byShortcut;  // collection order
  Bar* menuBar = nullptr;
  std::vector<TavrixEvents*> sinks;
  TavrixView* view = nullptr;
  ToolBinder* binder = nullptr;
  int openMenus = 0;

  Tool& Find(std::string_view id) const { return *FindShared(id); }
  // Tries the id as given, then folded, and raises if neither is found. The reference points into
  // a map and is good only until that tool is removed.
  const std::shared_ptr<Tool>& FindShared(std::string_view id) const {
    if (auto exact = byExactId.find(id); exact != byExactId.end()) return exact->second;
    auto it = byId.find(zt::text::Fold(id));
    if (it == byId.end()) {
      Raise(kErrNoSuchTool, "The command bar holds no tool \"" + std::string(id) + "\"");
    }
    return it->second;
  }

  // Visible, and reachable through visible sub-menus from the first stored
  // bar or from a pop-up root.  Depth bounds a cycle the program might make
  // by putting a sub-menu on its own bar.
  bool Shown(const Tool& t, int depth) const {
    // Each opener further up adds one to depth, so a tool with more than 16 openers above it
    // counts as not shown as well.
    if (!t.Visible() || depth > 16) return false;
    // A tool on no bar counts only as the root of a pop-up; a plain command there has no working
    // shortcut.
    if (t.onBars_.empty()) return t.Type() == kTypeSubMenu && t.Menu();
    for (const Bar* b : t.onBars_) {
      if (BarShown(*b, depth + 1)) return true;
    }
    return false;
  }
  bool BarShown(const Bar& b, int depth) const {
    // The first stored bar counts even while another bar is the menu bar, which keeps its
    // shortcuts working.
    if (&b == bars.front().get()) return true;
    for (const Tool* o : b.Openers()) {
      // Openers keep their link when their type changes, so the type must be tested again here.
      if (o->Type() == kTypeSubMenu && Shown(*o, depth)) return true;
    }
    return false;
  }

  template <typename F>
  void Fire(const char* name, F&& call) {
    const std::vector<TavrixEvents*> now = sinks;  // a handler may advise or unadvise
    for (TavrixEvents* sink : now) {
      // Skips a sink that an earlier handler has unadvised during this event. One advised
      // meanwhile is not in the copy and waits for the next event.
      if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) continue;
      zt::Guard(name, [&] { call(*sink); });
    }
  }
};

// --- Tool ------------------------------------------------------------------

Tool::Tool(Key, std::string id) : id_(std::move(id)) {}

void Tool::Changed(unsigned what) {
  // A removed tool, or one that outlived the control, has no owner; its setters still store values
  // but tell nobody.
  if (owner_ && owner_->d_->view) owner_->d_->view->ToolChanged(*this, what);
}

void Tool::SetName(std::string name) {
  // As in the other setters, an equal value returns early and causes no redraw. A new one is
  // stored before Changed, because the view reads it back from the tool.
  if (name == name_) return;
  name_ = std::move(name);
  Changed(change::kName);
}
void Tool::SetTag(int16_t tag) {
  if (tag == tag_) return;
  tag_ = tag;
  Changed(change::kTag);
}
void Tool::SetState(int32_t state) {
  if (state == state_) return;
  state_ = state;
  Changed(change::kState);
}
void Tool::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(change::kEnabled);
}
void Tool::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(change::kVisible);
}
void Tool::SetType(int16_t type) {
  if (type == type_) return;
  // The bar the tool opens is left alone, so a tool turned back into a sub-menu opens the same one
  // again.
  type_ = type;
  Changed(change::kType);
}

// --- BarTools ----------------------------------------------------------------

void BarTools::Add(std::string_view id) {
  Tavrix::Impl& d = *bar_.owner_.d_;
  Tool& tool = d.Find(id);
  // Adding a tool twice gives two entries; onBars_ then names the bar twice as well.
  bar_.entries_.push_back(d.byId.at(zt::text::Fold(id)));
  tool.onBars_.push_back(&bar_);
  if (d.view) d.view->BarChanged(bar_);
}

void BarTools::Remove(std::string_view id) {
  Tavrix::Impl& d = *bar_.owner_.d_;
  Tool& tool = d.Find(id);
  const auto before = bar_.entries_.size();
  // Takes out every entry of the tool, not just the first; an unchanged size means it was not on
  // this bar.
  std::erase_if(bar_.entries_, [&](const std::shared_ptr<Tool>& t) { return t.get() == &tool; });
  if (bar_.entries_.size() == before) {
    Raise(kErrNotOnBar, "\"" + tool.ID() + "\" is not on the bar \"" + bar_.Name() + "\"");
  }
  // Drops all mentions of the bar at once, matching the entries erased above.
  std::erase(tool.onBars_, &bar_);
  if (d.view) d.view->BarChanged(bar_);
}

int32_t BarTools::Count() const { return static_cast<int32_t>(bar_.entries_.size()); }

std::shared_ptr<Tool> BarTools::Item(int32_t i) const {
  if (i < 1 || i > Count()) Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  return bar_.entries_[static_cast<std::size_t>(i - 1)];
}

// --- ToolCollection ----------------------------------------------------------

std::shared_ptr<Tool> ToolCollection::Add(std::string_view id) {
  Tavrix::Impl& d = *owner_.d_;
  if (id.empty()) Raise(kErrToolExists, "A tool needs an id");
  const std::string key = zt::text::Fold(id);
  if (d.byId.count(key)) {
    Raise(kErrToolExists, "The command bar holds a tool \"" + std::string(id) + "\" already");
  }
  auto tool = std::make_shared<Tool>(Tool::Key(), std::string(id));
  tool->owner_ = &owner_;
  d.tools.push_back(tool);
  d.byId.emplace(key, tool);
  d.byExactId.emplace(tool->ID(), tool);
  if (d.binder) d.binder->Bind(*tool);
  if (d.view) d.view->ToolAdded(*tool);
  return tool;
}

void ToolCollection::Remove(std::string_view id) {
  Tavrix::Impl& d = *owner_.d_;
  Tool& tool = d.Find(id);
  // This copy keeps the tool alive to the end of the method, while the collection, the maps and
  // the bars let go of it.
  const std::shared_ptr<Tool> keep = d.byId.at(zt::text::Fold(id));
  std::erase(d.tools, keep);
  d.byId.erase(zt::text::Fold(id));
  // Uses the tool's own spelling, since the caller may have given the id in another case.
  d.byExactId.erase(keep->ID());
  if (tool.Shortcut() != 0) std::erase(d.byShortcut[tool.Shortcut()], &tool);
  if (tool.menu_) std::erase(tool.menu_->openers_, &tool);
  // Taken as a copy because onBars_ is cleared below. It names a bar once per entry, so duplicates
  // are dropped and each bar is reported once.
  std::vector<Bar*> bars = tool.onBars_;
  std::sort(bars.begin(), bars.end());
  bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
  tool.onBars_.clear();
  for (Bar* bar : bars) {
    std::erase(bar->entries_, keep);
    if (d.view) d.view->BarChanged(*bar);
  }
  // Comes after the BarChanged calls: the view must take the entry off its menus before it
  // destroys it.
  if (d.view) d.view->ToolRemoved(tool);
  tool.owner_ = nullptr;
}

int32_t ToolCollection::Count() const { return static_cast<int32_t>(owner_.d_->tools.size()); }

std::shared_ptr<Tool> ToolCollection::Item(int32_t index) const {
  if (index < 1 || index > Count()) Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  return owner_.d_->tools[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Tool> ToolCollection::Item(std::string_view id) const {
  return owner_.d_->FindShared(id);
}

std::shared_ptr<Tool> ToolCollection::Find(std::string_view id) const {
  const Tavrix::Impl& d = *owner_.d_;
  // Unlike Item, an unknown id gives null here instead of raising.
  auto it = d.byId.find(zt::text::Fold(id));
  return it == d.byId.end() ? nullptr : it->second;
}

// --- Tavrix ----------------------------------------------------------------

Tavrix::Tavrix(const Catalogue& layout) : d_(std::make_unique<Impl>()), tools_(*this) {
  // Checked first because the first bar becomes the menu bar and the root for shortcuts.
  if (layout.bars.empty()) Raise(kErrCatalogue, layout.file + ": the layout holds no bar");
  // All bars are made before any tool, since a tool may open a bar that stands later in the
  // layout.
  for (const CatalogueBar& b : layout.bars) {
    d_->bars.push_back(std::unique_ptr<Bar>(new Bar(*this, b.name)));
    d_->byName.emplace(b.name, d_->bars.back().get());
  }
  // Runs parallel to layout.tools, so the entry indexes of the bars can be used on it directly.
  std::vector<std::shared_ptr<Tool>> made;
  made.reserve(layout.tools.size());
  for (const CatalogueTool& t : layout.tools) {
    auto tool = std::make_shared<Tool>(Tool::Key(), t.id);
    tool->name_ = t.caption;
    tool->type_ = t.type;
    tool->shortcut_ = t.shortcut;
    tool->visible_ = t.visible;
    tool->enabled_ = t.enabled;
    tool->icon_ = t.icon;
    tool->toolTip_ = t.toolTip;
    tool->owner_ = this;
    if (!t.opens.empty()) {
      auto it = d_->byName.find(t.opens);
      if (it == d_->byName.end()) {
        Raise(kErrCatalogue, layout.file + ", line " + std::to_string(t.line) +
                                 ": \"" + t.id + "\" opens the unknown bar \"" + t.opens + "\"");
      }
      tool->menu_ = it->second;
      it->second->openers_.push_back(tool.get());
    }
    // The emplace fails if the folded id is taken, so "Open" and "OPEN" in one layout raise the
    // error.
    if (!d_->byId.emplace(zt::text::Fold(t.id), tool).second) {
      Raise(kErrCatalogue, layout.file + ", line " + std::to_string(t.line) + ": \"" + t.id +
                               "\" is described twice");
    }
    d_->byExactId.emplace(t.id, tool);
    // Code 0 is never entered, so a key stroke without a code finds no owner.
    if (t.shortcut != 0) d_->byShortcut[t.shortcut].push_back(tool.get());
    d_->tools.push_back(tool);
    made.push_back(tool);
  }
  for (std::size_t b = 0; b < layout.bars.size(); ++b) {
    Bar& bar = *d_->bars[b];
    for (std::size_t index : layout.bars[b].entries) {
      bar.entries_.push_back(made.at(index));
      made[index]->onBars_.push_back(&bar);
    }
  }
  d_->menuBar = d_->bars.front().get();
}

Tavrix::~Tavrix() {
  // Tools held elsewhere outlive the control: they no longer report to it.
  for (auto& tool : d_->tools) {
    // The bars go with the control, so each raw pointer to one must be cleared in tools that
    // callers still hold.
    tool->owner_ = nullptr;
    tool->onBars_.clear();
    tool->menu_ = nullptr;
  }
}

Bar& Tavrix::Bars(std::string_view name) const {
  auto it = d_->byName.find(std::string(name));
  if (it == d_->byName.end()) {
    Raise(kErrNoSuchBar, "The command bar holds no bar \"" + std::string(name) + "\"");
  }
  return *it->second;
}

Bar& Tavrix::Bars(int32_t index) const {
  if (index < 1 || index > BarCount()) Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  return *d_->bars[static_cast<std::size_t>(index - 1)];
}

int32_t Tavrix::BarCount() const { return static_cast<int32_t>(d_->bars.size()); }

void Tavrix::SetMenuBar(std::string_view barName) {
  // An unknown name raises here, before the current menu bar is touched.
  Bar& bar = Bars(barName);
  d_->menuBar = &bar;
  if (d_->view) d_->view->MenuBarChanged(bar);
}

Bar& Tavrix::MenuBar() const { return *d_->menuBar; }

void Tavrix::PopUp(Tool& root) {
  if (root.Removed() || !root.Menu()) {
    Raise(kErrNotAPopup, "\"" + root.ID() + "\" opens no menu");
  }
  if (d_->view) d_->view->PopUp(root);
}

void Tavrix::Advise(TavrixEvents* sink) {
  // Null and a sink already in the list are ignored, so each sink gets an event once.
  if (sink && std::find(d_->sinks.begin(), d_->sinks.end(), sink) == d_->sinks.end()) {
    d_->sinks.push_back(sink);
  }
}

void Tavrix::Unadvise(TavrixEvents* sink) { std::erase(d_->sinks, sink); }

void Tavrix::SetView(TavrixView* view) { d_->view = view; }

void Tavrix::SetBinder(ToolBinder* binder) {
  d_->binder = binder;
  if (!binder) return;
  // Tools already present are bound now and later ones in ToolCollection::Add; passing null only
  // ends that later binding.
  for (const std::shared_ptr<Tool>& tool : d_->tools) binder->Bind(*tool);
}

void Tavrix::UserChose(Tool& tool) {
  // Tested here as well as in the menus, because a shortcut or a late click can arrive after the
  // tool has changed.
  if (tool.Removed() || !tool.Enabled() || !tool.Visible()) return;
  if (tool.Type() == kTypeSubMenu || tool.Type() == kTypeSeparator) return;
  // The event may remove the tool; the caller's reference must outlive it.
  std::shared_ptr<Tool> keep = Tools().Find(tool.ID());
  d_->Fire("Tavrix::ToolClick", [&](TavrixEvents& s) { s.ToolClick(tool); });
}

void Tavrix::UserHighlighted(Tool& tool) {
  // Disabled tools and sub-menus still report being highlighted, unlike in UserChose.
  if (tool.Removed() || tool.Type() == kTypeSeparator) return;
  std::shared_ptr<Tool> keep = Tools().Find(tool.ID());
  d_->Fire("Tavrix::ToolHighlight", [&](TavrixEvents& s) { s.ToolHighlight(tool); });
}

void Tavrix::UserMenuOpening() {
  // Counted before the event, so a handler asking OpenMenus already sees this menu included.
  ++d_->openMenus;
  d_->Fire("Tavrix::MenuOpening", [](TavrixEvents& s) { s.MenuOpening(); });
}

void Tavrix::UserMenuClosed() {
  // A close without a matching opening is dropped, which keeps the count from going below zero and
  // sends no event.
  if (d_->openMenus == 0) return;
  --d_->openMenus;
  d_->Fire("Tavrix::MenuClosed", [](TavrixEvents& s) { s.MenuClosed(); });
}

void Tavrix::UserRightClick(int32_t x, int32_t y) {
  d_->Fire("Tavrix::BarRightClick", [&](TavrixEvents& s) { s.BarRightClick(x, y); });
}

bool Tavrix::UserPressedShortcut(int16_t code) {
  Tool* tool = ShortcutOwner(code);
  if (!tool) return false;
  UserChose(*tool);
  return true;
}

Tool* Tavrix::ShortcutOwner(int16_t code) const {
  auto it = d_->byShortcut.find(code);
  if (it == d_->byShortcut.end()) return nullptr;
  // Goes through the tools in order and skips those that cannot act now, so a disabled tool lets
  // the next one with the same code take the key.
  for (Tool* t : it->second) {
    if (t->Type() == kTypeSubMenu || t->Type() == kTypeSeparator || !t->Enabled()) continue;
    if (d_->Shown(*t, 0)) return t;
  }
  return nullptr;
}

std::vector<int16_t> Tavrix::ShortcutCodes() const {
  std::vector<int16_t> codes;
  for (const auto& [code, tools] : d_->byShortcut) {
    if (!tools.empty()) codes.push_back(code);
  }
  return codes;
}

int Tavrix::OpenMenus() const { return d_->openMenus; }

}  // namespace zt::commandbar
