// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/toolbar.h"

#include <QAction>
#include <QLayout>
#include <QMouseEvent>
#include <QToolBar>

#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form_p.h"
#include "platform/forms/menus_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {

// Wraps a Qt tool bar: a ToolButton stands around a QAction, and the bar owns its buttons in the
// order they were added. A user's click comes back through the action's triggered signal to
// ButtonClick, while event filters catch mouse releases and pass them to MouseUp in twips.
// Pictures are looked up late: SetImage records the names, and the lookup waits until the button
// can be seen, its bar is shown or HasImage asks. Removal takes a button out of the list at once
// but destroys it later, together with its action.
struct ToolBar::BarImpl {
  // Held by pointer, so a ToolButton& given out by AddButton stays valid when the vector grows.
  std::vector<std::unique_ptr<ToolButton>> buttons;
};

namespace {

QToolBar* WidgetOf(const ToolBar& bar) { return static_cast<QToolBar*>(bar.Internals().widget.data()); }

// False also while a parent of the bar is hidden, for instance on a page not yet shown.
bool OnScreen(const ToolBar& bar) { return WidgetOf(bar)->isVisible(); }

// A bar shown after its window looks up the pictures of its visible
// buttons then (a bar shown with its window has them from Form::Show).
class PendingIconLoader : public QObject {
 public:
  PendingIconLoader(ToolBar& bar, QObject* parent) : QObject(parent), bar_(bar) {}
  // Returns false so that the bar still handles its own show event.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) LoadVisibleButtonIcons(bar_);
    return false;
  }

 private:
  ToolBar& bar_;
};

// Mouse buttons released over the bar or one of its buttons.
class MouseUpWatcher : public QObject {
 public:
  MouseUpWatcher(ToolBar& bar, QObject* parent) : QObject(parent), bar_(bar) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease || !bar_.MouseUp) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    // Any button other than left or right is reported as 4.
    const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
    QPoint p = m->position().toPoint();
    // The position is relative to the widget that got the event. A release 5 pixels into a button
    // that starts at 40 must be reported as 45 on the bar.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w != WidgetOf(bar_)) {
      p = w->mapTo(WidgetOf(bar_), p);
    }
    const int shift = ShiftFlagsOf(static_cast<int>(m->modifiers()));
    zt::Guard(EventName(bar_, "MouseUp"), [&] {
      bar_.MouseUp(button, shift, PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
    });
    return false;
  }

 private:
  ToolBar& bar_;
};

}  // namespace

ToolButton::ToolButton(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
ToolButton::~ToolButton() = default;

const std::string& ToolButton::Key() const { return d_->key; }
int32_t ToolButton::Command() const { return d_->command; }
void ToolButton::SetCommand(int32_t command) { d_->command = command; }
ButtonStyle ToolButton::Style() const { return d_->style; }
std::string ToolButton::Caption() const { return d_->action->text().toStdString(); }
void ToolButton::SetCaption(const std::string& caption) {
  d_->action->setText(QString::fromStdString(caption));
}
std::string ToolButton::ToolTipText() const { return d_->action->toolTip().toStdString(); }
void ToolButton::SetToolTipText(const std::string& text) {
  d_->action->setToolTip(QString::fromStdString(text));
}
bool ToolButton::Enabled() const { return d_->action->isEnabled(); }
void ToolButton::SetEnabled(bool enabled) { d_->action->setEnabled(enabled); }
bool ToolButton::Visible() const { return d_->action->isVisible(); }
void ToolButton::SetVisible(bool visible) {
  // The picture is loaded before the action appears. With the bar off screen it stays pending, and
  // the bar's show event loads it.
  if (visible && OnScreen(*d_->bar)) d_->LoadPendingIcon();
  d_->action->setVisible(visible);
}
int ToolButton::Value() const { return d_->action->isChecked() ? 1 : 0; }
// setChecked does not emit triggered, so ButtonClick stays silent here.
void ToolButton::SetValue(int value) { d_->action->setChecked(value != 0); }
void ToolButton::SetImage(const std::string& themeName, const std::string& fallbackFile) {
  // The theme lookup is the dear part of building a bar; a button that
  // cannot be seen yet waits for it.
  d_->iconTheme = themeName;
  d_->iconFile = fallbackFile;
  // A second call before the lookup replaces the names, so just the last picture is looked up.
  d_->iconPending = true;
  if (OnScreen(*d_->bar) && d_->action->isVisible()) d_->LoadPendingIcon();
}

void ToolButton::Impl::LoadPendingIcon() {
  if (!iconPending) return;
  // Cleared before the lookup, so one SetImage costs one lookup even when no picture is found.
  iconPending = false;
  action->setIcon(LoadIcon(iconTheme, iconFile));
}
bool ToolButton::HasImage() const {
  // Without this a picture still waiting would be reported as missing.
  d_->LoadPendingIcon();
  return !d_->action->icon().isNull();
}
ToolBar& ToolButton::Parent() const { return *d_->bar; }

void LoadVisibleButtonIcons(ToolBar& bar) {
  for (int i = 1; i <= bar.ButtonCount(); ++i) {
    ToolButton::Impl& b = bar.ButtonAt(i).Internals();
    // Hidden buttons keep their pending picture until SetVisible shows them.
    if (b.action->isVisible()) b.LoadPendingIcon();
  }
}

ToolBar::ToolBar(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QToolBar, container)),
      b_(std::make_unique<BarImpl>()) {
  QToolBar* bar = WidgetOf(*this);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Both filters are children of the Qt bar and are deleted with it.
  bar->installEventFilter(new MouseUpWatcher(*this, bar));
  bar->installEventFilter(new PendingIconLoader(*this, bar));
}

ToolBar::~ToolBar() = default;

ToolButton& ToolBar::AddButton(std::string key, const std::string& caption, ButtonStyle style) {
  QToolBar* bar = WidgetOf(*this);
  auto impl = std::make_unique<ToolButton::Impl>();
  impl->bar = this;
  impl->key = std::move(key);
  impl->style = style;
  if (style == ButtonStyle::Separator) {
    // A separator ignores the caption and never raises ButtonClick, but it takes an index like any
    // other button.
    impl->action = bar->addSeparator();
  } else {
    impl->action = bar->addAction(QString::fromStdString(caption));
    impl->action->setCheckable(style == ButtonStyle::Check);
  }
  // Qt sends a release over a button to that button's own widget, not to the bar, so each such
  // widget needs its own watcher.
  if (QWidget* w = bar->widgetForAction(impl->action)) w->installEventFilter(new MouseUpWatcher(*this, w));
  b_->buttons.push_back(std::unique_ptr<ToolButton>(new ToolButton(std::move(impl))));
  ToolButton* button = b_->buttons.back().get();
  if (style != ButtonStyle::Separator) {
    // The lambda holds a bare pointer to the button, which is why RemoveButton cuts this
    // connection first. ButtonClick is read at the time of the click, so it may be assigned after
    // the buttons are added.
    QObject::connect(button->d_->action, &QAction::triggered, bar, [this, button] {
      if (ButtonClick) zt::Guard(EventName(*this, "ButtonClick"), [&] { ButtonClick(*button); });
    });
  }
  return *button;
}

ToolButton* ToolBar::Button(std::string_view key) const {
  for (const auto& b : b_->buttons) {
    // With duplicate keys the button added first wins.
    if (zt::text::EqualsNoCase(b->Key(), key)) return b.get();
  }
  return nullptr;
}

int ToolBar::ButtonCount() const { return static_cast<int>(b_->buttons.size()); }

ToolButton& ToolBar::ButtonAt(int index) const {
  if (index < 1 || index > ButtonCount()) Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  return *b_->buttons[static_cast<std::size_t>(index - 1)];
}

void ToolBar::RemoveButton(int index) {
  if (index < 1 || index > ButtonCount()) Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
  const auto at = b_->buttons.begin() + (index - 1);
  // Ownership is released before the erase; otherwise the erase would destroy the button while its
  // click handler may still be using it. Later buttons move down by one index.
  ToolButton* button = at->release();
  b_->buttons.erase(at);
  QAction* action = button->d_->action;
  // From here on the action can raise no further ButtonClick, though it lives until the event loop
  // deletes it.
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  WidgetOf(*this)->removeAction(action);
  // The button may be the one whose click is running: both go once the
  // event is over.
  QObject::connect(action, &QObject::destroyed, [button] { delete button; });
  action->deleteLater();
}

namespace {
// The button's widget laid out on its bar, or null for a hidden button.
// A bar that is not on screen (on a page not shown yet) lays its buttons
// out only when asked, so it is laid out here first.
QWidget* LaidOutButton(const ToolBar& bar, int index) {
  if (index < 1 || index > bar.ButtonCount()) return nullptr;
  QToolBar* tb = WidgetOf(bar);
  // Forces the layout to place the buttons within the bar's present rectangle; their positions
  // could be stale otherwise.
  if (!tb->isVisible() && tb->layout()) tb->layout()->setGeometry(tb->rect());
  QWidget* w = tb->widgetForAction(bar.ButtonAt(index).Internals().action);
  // isVisibleTo asks whether the button would show if the bar did. Plain isVisible would be false
  // for every button of a bar off screen.
  return w && w->isVisibleTo(tb) ? w : nullptr;
}
}  // namespace

int32_t ToolBar::ButtonLeft(int index) const {
  QWidget* w = LaidOutButton(*this, index);
  return w ? PixelsToTwipsX(w->x()) : 0;
}

int32_t ToolBar::ButtonWidth(int index) const {
  QWidget* w = LaidOutButton(*this, index);
  return w ? PixelsToTwipsX(w->width()) : 0;
}

void ToolBar::SetIconSize(int pixels) { WidgetOf(*this)->setIconSize(QSize(pixels, pixels)); }

void ToolBar::SetShowCaptions(bool show) {
  WidgetOf(*this)->setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

}  // namespace zt::forms
