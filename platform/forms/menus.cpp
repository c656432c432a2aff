// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/menus.h"

#include <map>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include <algorithm>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/runtime_p.h"

namespace zt::forms {
namespace {

// Name of the property that ties a QAction back to its entry. Connect writes it, EntryOf reads it
// and ~MenuAction clears it.
constexpr const char* kEntryProperty = "ztMenuEntry";

// Entries can be highlighted even when disabled, as on the system the
// program was made for, so the user hears them named.
class MenuStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // Highlight events for disabled entries depend on this hint; other hints keep the answer of
    // the style underneath.
    if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One style serves every Menu, because QWidget::setStyle does not take ownership and a menu's end
// leaves the style alone.
QStyle* SharedMenuStyle() {
  // Lives as long as the process, like the application object.
  static MenuStyle* style = new MenuStyle();
  return style;
}

// Without a desktop that names an icon theme (a bare X server, the
// offscreen platform), the theme is Adwaita from the XDG data folders.
void EnsureIconTheme() {
  static bool done = false;
  if (done) return;
  done = true;
  QStringList paths = QIcon::themeSearchPaths();
  const char* xdg = std::getenv("XDG_DATA_DIRS");
  // An empty XDG_DATA_DIRS counts as unset. A value of "/a::/b" adds "/a/icons" and "/b/icons";
  // the empty part is skipped.
  const QString dirs = xdg && *xdg ? QString::fromLocal8Bit(xdg) : QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts)) {
    const QString iconDir = dir + "/icons";
    if (!paths.contains(iconDir)) paths << iconDir;
  }
  QIcon::setThemeSearchPaths(paths);
  // "hicolor" is the bare base theme, so it counts as no theme named. A theme the desktop did name
  // is kept, and Adwaita then serves as fallback if none is set.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
  if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName("Adwaita");
}

class BarRightClickFilter : public QObject {
 public:
  // Parented to the window-system bar, so the filter goes when the bar does.
  explicit BarRightClickFilter(MenuBar& bar) : QObject(bar.Internals().bar), bar_(bar) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    const QPoint p = static_cast<QContextMenuEvent*>(event)->pos();
    if (bar_.RightClick) {
      zt::Guard("MenuBar_RightClick()", [&] { bar_.RightClick(PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y())); });
    }
    // The event stops here even without a handler, so the bar's own context menu handling does not
    // run.
    return true;
  }

 private:
  MenuBar& bar_;
};

}  // namespace

QIcon LoadIcon(const std::string& themeName, const std::string& fallbackFile) {
  // Toolbars are rebuilt with the same pictures again and again; the
  // theme lookup is the dear part (UI thread only).
  static std::map<std::string, QIcon> loaded;
  // The line break keeps the two names apart: "ab" with "c" and "a" with "bc" get different keys.
  const std::string key = themeName + '\n' + fallbackFile;
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  EnsureIconTheme();
  QIcon icon;
  if (!themeName.empty()) icon = QIcon::fromTheme(QString::fromStdString(themeName));
  if (icon.isNull()) {
    const QString file = QString::fromStdString(fallbackFile);
    if (!file.isEmpty() && QFile::exists(file)) {
      QIcon fromFile(file);
      // A file no image reader takes gives no picture.
      if (!fromFile.pixmap(16, 16).isNull()) icon = fromFile;
    }
  }
  // A failed lookup is kept as well, as an empty icon, so a missing picture costs one search. A
  // file that appears later under the same names is therefore not noticed.
  loaded.emplace(key, icon);
  return icon;
}


// --- hosts -------------------------------------------------------------------

void ActionHost::SetEntries(const std::vector<MenuAction*>& list) {
  // Leaves the old entries before anything else, so that none keeps a pointer to this host, even
  // when the widget is gone and the function returns early. An entry listed twice is simply not
  // found the second time.
  for (MenuAction* old : entries) std::erase(old->Internals().hosts, this);
  entries.clear();
  for (QPointer<QAction>& copy : copies) delete copy.data();
  copies.clear();
  if (!widget) return;
  // The primaries belong to their entries, so they are taken off the widget, not deleted like the
  // copies above.
  for (QAction* a : widget->actions()) widget->removeAction(a);

  std::vector<MenuAction*> placed;
  for (MenuAction* entry : list) {
    if (!entry) continue;
    MenuAction::Impl& e = entry->Internals();
    // For the list A, B, A the widget gets A's primary, B's primary and a copy of A. The entries
    // keep all three places, but A's hosts name this host once.
    if (std::find(placed.begin(), placed.end(), entry) != placed.end()) {
      QAction* copy = e.NewCopy(widget);
      copies.emplace_back(copy);
      widget->addAction(copy);
    } else {
      placed.push_back(entry);
      widget->addAction(e.primary);
      e.hosts.push_back(this);
    }
    entries.push_back(entry);
  }
}

void ActionHost::Hovered(QAction* a) {
  // The window system also tells the menus and the bar above of an entry
  // of a sub-menu; each host speaks for its own entries.
  if (!widget || !widget->actions().contains(a) || a == highlighted) return;
  // Set before the handler runs, so a repeated report of the same entry is dropped.
  highlighted = a;
  MenuAction::Impl* e = EntryOf(a);
  if (!e) return;
  // Runs a copy of the handler, which stays whole if the handler deletes or changes its own entry.
  if (std::function<void()> handler = e->self->Highlighted) {
    zt::Guard("MenuAction_Highlighted()", handler);
  }
}

void ActionHost::Forget(MenuAction* action) { std::erase(entries, action); }

QAction* ActionHost::ActionOf(const MenuAction& entry, int place) const {
  if (!widget) return nullptr;
  const MenuAction::Impl& e = entry.Internals();
  for (QAction* a : widget->actions()) {
    bool mine = a == e.primary;
    for (const QPointer<QAction>& copy : e.copies) mine = mine || copy.data() == a;
    // Counts down over this entry's places in widget order. In A, B, A with place 2 the first A
    // brings it to 1, B is not counted, and the second A reaches 0. A place below 1 finds nothing.
    if (mine && --place == 0) return a;
  }
  return nullptr;
}

// --- MenuAction ----------------------------------------------------------------

QString MenuAction::Impl::Text() const {
  QString text = QString::fromStdString(caption);
  // The menu draws what follows a tab in its shortcut column: "Save" and "Ctrl+S" become
  // "Save\tCtrl+S". It is text alone and binds no key.
  if (!shortcutText.empty()) text += '\t' + QString::fromStdString(shortcutText);
  return text;
}

// A new copy takes every property at once.
void MenuAction::Impl::Apply(QAction* a) const {
  a->setSeparator(separator);
  a->setText(Text());
  a->setEnabled(enabled);
  a->setVisible(visible);
  a->setCheckable(checked);
  a->setChecked(checked);
  a->setIcon(icon);
  a->setToolTip(QString::fromStdString(toolTip));
  a->setMenu(subMenu ? subMenu->Internals().menu : static_cast<QMenu*>(nullptr));
}

void MenuAction::Impl::LoadPendingIcon() {
  if (!iconPending) return;
  // Cleared first, so later calls return at once until SetIcon asks for another picture.
  iconPending = false;
  icon = LoadIcon(iconTheme, iconFile);
  ForEach([this](QAction* a) { a->setIcon(icon); });
}

void MenuAction::Impl::ForEach(const std::function<void(QAction*)>& change) const {
  change(primary);
  for (const QPointer<QAction>& copy : copies) {
    // Hosts delete their copies when their list changes, which leaves null pointers here.
    if (copy) change(copy.data());
  }
}

// Also null for an action whose entry has been destroyed, as its property was cleared.
MenuAction::Impl* EntryOf(QAction* action) {
  if (!action) return nullptr;
  return static_cast<MenuAction::Impl*>(action->property(kEntryProperty).value<void*>());
}

void MenuAction::Impl::Connect(QAction* a) {
  a->setProperty(kEntryProperty, QVariant::fromValue(static_cast<void*>(this)));
  QObject::connect(a, &QAction::triggered, a, [this, a] {
    // The window system ticks a checkable entry on a choice; the mark is
    // the program's to set.
    a->setChecked(checked);
    // A copy: the handler may delete this entry.
    if (std::function<void()> chosen = self->Chosen) zt::Guard("MenuAction_Chosen()", chosen);
  });
}

QAction* MenuAction::Impl::NewCopy(QWidget* parent) {
  // Drops the copies that hosts have deleted, so rebuilding a menu again and again does not make
  // the list grow.
  std::erase_if(copies, [](const QPointer<QAction>& c) { return c.isNull(); });
  auto* copy = new QAction(parent);
  Apply(copy);
  Connect(copy);
  copies.emplace_back(copy);
  return copy;
}

MenuAction::MenuAction() : d_(std::make_unique<Impl>()) {
  Runtime::Start();
  d_->self = this;
  // Without a parent, since several widgets may show it at once; the destructor disposes of it.
  d_->primary = new QAction(nullptr);
  d_->Connect(d_->primary);
}

MenuAction::~MenuAction() {
  // Hosts and the sub-menu keep plain pointers to this entry, so both must drop it before it goes.
  for (ActionHost* host : d_->hosts) host->Forget(this);
  if (d_->subMenu) std::erase(d_->subMenu->Internals().openers, this);
  // The entry may go from inside its own Chosen (a command that rebuilds
  // its menu): the window-system actions leave every widget now and are
  // deleted once that event is over.
  std::vector<QAction*> actions = {d_->primary};
  for (QPointer<QAction>& copy : d_->copies) {
    if (copy) actions.push_back(copy.data());
  }
  for (QAction* a : actions) {
    // The deletion comes later, so until then nothing may lead back to this entry: the connection
    // that captured its Impl is cut and the property that names it is emptied.
    QObject::disconnect(a, nullptr, nullptr, nullptr);
    a->setProperty(kEntryProperty, QVariant());
    a->setMenu(static_cast<QMenu*>(nullptr));
    for (QObject* w : a->associatedObjects()) {
      if (auto* widget = qobject_cast<QWidget*>(w)) widget->removeAction(a);
    }
    a->deleteLater();
  }
}

// Each setter changes only its own property, in every place of the entry.
void MenuAction::SetCaption(const std::string& caption) {
  if (caption == d_->caption) return;
  d_->caption = caption;
  d_->ForEach([this](QAction* a) { a->setText(d_->Text()); });
}
const std::string& MenuAction::Caption() const { return d_->caption; }
void MenuAction::SetShortcutText(const std::string& text) {
  if (text == d_->shortcutText) return;
  d_->shortcutText = text;
  d_->ForEach([this](QAction* a) { a->setText(d_->Text()); });
}
void MenuAction::SetEnabled(bool enabled) {
  d_->enabled = enabled;
  d_->ForEach([enabled](QAction* a) { a->setEnabled(enabled); });
}
bool MenuAction::Enabled() const { return d_->enabled; }
void MenuAction::SetVisible(bool visible) {
  d_->visible = visible;
  d_->ForEach([visible](QAction* a) { a->setVisible(visible); });
}
bool MenuAction::Visible() const { return d_->visible; }
void MenuAction::SetCheckMark(bool shown) {
  d_->checked = shown;
  d_->ForEach([shown](QAction* a) {
    // The mark doubles as checkability: an unmarked entry is not checkable, so a choice does not
    // tick it.
    a->setCheckable(shown);
    a->setChecked(shown);
  });
}
bool MenuAction::CheckMark() const { return d_->checked; }
void MenuAction::SetSeparator(bool separator) {
  d_->separator = separator;
  d_->ForEach([separator](QAction* a) { a->setSeparator(separator); });
}
bool MenuAction::IsSeparator() const { return d_->separator; }
void MenuAction::SetSubMenu(Menu* menu) {
  // Setting the same menu again would otherwise list this entry among its openers twice.
  if (d_->subMenu == menu) return;
  if (d_->subMenu) std::erase(d_->subMenu->Internals().openers, this);
  d_->subMenu = menu;
  // The menu's destructor goes through its openers to reset them, so this list must match the
  // sub-menu pointers.
  if (menu) menu->Internals().openers.push_back(this);
  QMenu* target = menu ? menu->Internals().menu : nullptr;
  d_->ForEach([target](QAction* a) { a->setMenu(target); });
}
Menu* MenuAction::SubMenu() const { return d_->subMenu; }
void MenuAction::SetIcon(const std::string& themeName, const std::string& fallbackFile) {
  d_->iconTheme = themeName;
  d_->iconFile = fallbackFile;
  d_->iconPending = true;
  // An open menu or a visible bar has no coming Opening to load the picture, so it is looked up
  // now. Otherwise FireOpening does it, and until then the actions keep their former icon.
  const bool shown = std::any_of(d_->hosts.begin(), d_->hosts.end(), [](const ActionHost* h) {
    return h->widget && h->widget->isVisible();
  });
  if (shown) d_->LoadPendingIcon();
}
bool MenuAction::HasIcon() const {
  // The answer needs the real lookup, so a waiting one is done here, on the actions as well.
  d_->LoadPendingIcon();
  return !d_->icon.isNull();
}
void MenuAction::SetToolTip(const std::string& text) {
  d_->toolTip = text;
  d_->ForEach([&text](QAction* a) { a->setToolTip(QString::fromStdString(text)); });
}

// --- Menu ------------------------------------------------------------------

void Menu::Impl::FireOpening() {
  // The open flag pairs the two events: a second call before FireClosed does nothing, and it is
  // set before the handler so that IsOpen is already true there.
  if (open) return;
  open = true;
  if (std::function<void()> opening = self->Opening) zt::Guard(name + "_Opening()", opening);
  // After the handler: it may have put new entries on the menu.
  for (MenuAction* entry : std::vector<MenuAction*>(entries)) entry->Internals().LoadPendingIcon();
}

void Menu::Impl::FireClosed() {
  // Hiding, the end of PopUpAtMouse and the destructor can each come here for the same closing;
  // the first one fires Closed and the others find the flag down.
  if (!open) return;
  open = false;
  if (std::function<void()> closed = self->Closed) zt::Guard(name + "_Closed()", closed);
}

bool Menu::Impl::HasShownEntry() const {
  // Disabled entries count as shown. A menu left with separators alone counts as empty.
  return std::any_of(entries.begin(), entries.end(), [](const MenuAction* a) {
    return a->Visible() && !a->IsSeparator();
  });
}

Menu::Menu(std::string name) : d_(std::make_unique<Impl>()) {
  Runtime::Start();
  d_->self = this;
  d_->name = std::move(name);
  d_->menu = new QMenu(nullptr);
  d_->menu->setObjectName(QString::fromStdString(d_->name));
  d_->menu->setStyle(SharedMenuStyle());
  d_->menu->setToolTipsVisible(true);
  d_->widget = d_->menu;
  QObject::connect(d_->menu, &QMenu::aboutToShow, d_->menu, [this] {
    // PopUpAtMouse fires Opening itself and sets this flag, so the show that follows must use it
    // up and not fire again. A menu opened from a bar or as a sub-menu comes with the flag down
    // and fires here.
    if (d_->openingFired) {
      d_->openingFired = false;  // the pop-up fired it before showing
      return;
    }
    d_->FireOpening();
  });
  QObject::connect(d_->menu, &QMenu::aboutToHide, d_->menu, [this] {
    // Forgotten on closing, so that the same entry is announced again the next time the menu
    // opens.
    d_->highlighted = nullptr;
    d_->FireClosed();
  });
  QObject::connect(d_->menu, &QMenu::hovered, d_->menu, [this](QAction* a) { d_->Hovered(a); });
}

Menu::~Menu() {
  *d_->alive = false;
  // Closed still fires for a menu destroyed while open, and comes before the entries and the
  // widget are taken apart, so the handler finds them in place.
  d_->FireClosed();
  // Goes over a copy, because SetSubMenu removes the opener from the very list being read.
  for (MenuAction* opener : std::vector<MenuAction*>(d_->openers)) opener->SetSubMenu(nullptr);
  for (MenuAction* entry : d_->entries) std::erase(entry->Internals().hosts, d_.get());
  d_->entries.clear();
  d_->widget = nullptr;
  // Copies made for repeated entries are children of this widget and go with it; the entries'
  // primaries have no parent and stay.
  delete d_->menu;
}

const std::string& Menu::Name() const { return d_->name; }
void Menu::SetEntries(const std::vector<MenuAction*>& entries) { d_->SetEntries(entries); }
const std::vector<MenuAction*>& Menu::Entries() const { return d_->entries; }
bool Menu::IsOpen() const { return d_->open; }

void Menu::PopUpAtMouse() {
  if (d_->open) return;
  // Handlers may delete this menu while the function is running. The flag is shared, so it can
  // still be read then, and it is checked before members are used again.
  const std::shared_ptr<bool> alive = d_->alive;
  // Opening first: its handler may show the entries this pop-up offers.
  d_->FireOpening();
  if (!*alive) return;
  // Opening has fired, so Closed must follow even though nothing was shown.
  if (!d_->HasShownEntry()) {
    d_->FireClosed();
    return;
  }
  d_->openingFired = true;
  if (PopupAnswers* script = RunningPopupScript()) {
    script->shown.push_back(d_->name);
    // Unlike exec below, popup returns at once, so the script's action can work on the open menu.
    d_->menu->popup(QCursor::pos());
    std::function<void(Menu&)> action;
    if (!script->actions.empty()) {
      action = std::move(script->actions.front());
      // Taken off the queue before it runs: a pop-up opened from within the action gets the next
      // one, not this one again.
      script->actions.pop_front();
    }
    if (action) action(*this);
    // With no action queued the menu is hidden straight after it was shown. The alive flag comes
    // first because the action may have deleted the menu.
    if (*alive && d_->menu->isVisible()) d_->menu->hide();  // dismissed
  } else {
    d_->menu->exec(QCursor::pos());
  }
  if (!*alive) return;
  // If the menu was not shown after all, the flag is still up and would swallow the Opening of the
  // next real one.
  d_->openingFired = false;
  d_->FireClosed();  // in case the window system closed it without a word
}

// --- MenuBar -----------------------------------------------------------------

MenuBar::MenuBar(MdiForm& frame) : d_(std::make_unique<Impl>()) {
  FormWindow* window = frame.Internals().window;
  // The frame's window is the parent and may delete the bar before this object goes, which is why
  // the bar is held by a QPointer.
  d_->bar = new QMenuBar(window);
  d_->bar->setObjectName(QStringLiteral("MenuBar"));
  d_->widget = d_->bar;
  // As the layout's menu bar it gets its own strip at the top, and the client area is laid out
  // below it.
  if (window->layout()) window->layout()->setMenuBar(d_->bar);
  QObject::connect(d_->bar, &QMenuBar::hovered, d_->bar, [this](QAction* a) { d_->Hovered(a); });
  d_->bar->installEventFilter(new BarRightClickFilter(*this));
}

MenuBar::~MenuBar() {
  for (MenuAction* entry : d_->entries) std::erase(entry->Internals().hosts, d_.get());
  d_->entries.clear();
  // Null when the frame's window went first and took the bar along; then there is nothing left to
  // remove.
  if (d_->bar) {
    if (QWidget* window = d_->bar->parentWidget(); window && window->layout()) {
      window->layout()->setMenuBar(nullptr);
    }
    delete d_->bar;
  }
}

void MenuBar::SetEntries(const std::vector<MenuAction*>& entries) { d_->SetEntries(entries); }
const std::vector<MenuAction*>& MenuBar::Entries() const { return d_->entries; }

void MenuBar::SetVisible(bool visible) {
  d_->visible = visible;
  d_->bar->setVisible(visible);
}
bool MenuBar::Visible() const { return d_->visible; }

int32_t MenuBar::Height() const {
  // Follows the flag given to SetVisible and the size hint, not the laid-out size, so the answer
  // does not wait for the window to be shown.
  return d_->visible ? PixelsToTwipsY(d_->bar->sizeHint().height()) : 0;
}

}  // namespace zt::forms
