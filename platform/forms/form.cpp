// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/dialogscript_p.h"
#include "platform/forms/form_p.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/timer.h"
#include "platform/forms/menus_p.h"
#include "platform/forms/qtconvert_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/toolbar.h"

namespace zt::forms {

void PressDefaultOrCancel(Form& form, int keyCode) {
  CommandButton* button = keyCode == 13 ? form.Internals().DefaultButton()
                                        : form.Internals().CancelButton();
  // Without such a button the key does nothing.
  if (button && button->Enabled() && button->Visible()) button->SetValue(true);
}

// --- the window ---------------------------------------------------------------

FormWindow::FormWindow(Form& f) : QDialog(nullptr), form(f) {
  client = this;
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  int code = VirtualKeyOf(event->key());
  const int shift = ShiftFlagsOf(static_cast<int>(event->modifiers()));
  if (code != 0) zt::Guard(form.Name() + "::Form_KeyDown()", [&] { form.OnKeyDown(code, shift); });
  if (code == 13 || code == 27) {
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        code == 13 && focused && focused->isEnabled()) {
      focused->click();
      return;
    }
    PressDefaultOrCancel(form, code);
    return;
  }
  if (code == 0) return;  // swallowed by the form's handler
  QWidget::keyPressEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides; when it unloads it hides this window itself.
  event->ignore();
  if (!form.Internals().unloading) form.Close();
}

void FormWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (QEventLoop* loop = form.Internals().modalLoop) loop->quit();
}

// The frame's activation reaches every child of its area; only the area's
// active one takes it, or each child in turn would activate itself (and the
// area be repainted for every one).
bool FormWindow::InactiveMdiChild() const {
  const Form::Impl& d = form.Internals();
  return d.subWindow && d.mdiParent && d.mdiParent->MdiInternals().area->activeSubWindow() != d.subWindow;
}

// The frame is active while one of its children is the active form: the
// window manager giving the frame the keyboard back (a message box or
// another program closed) changes no form's activation.
bool FormWindow::ItsChildIsActive() const {
  const Form* last = LastActivatedForm();
  return last && last->Internals().mdiParent == &form;
}

bool FormWindow::event(QEvent* event) {
  // The native window exists from the show on; its expose is the paint.
  if (event->type() == QEvent::Show) form.Internals().WatchFirstPaint();
  if (event->type() == QEvent::WindowActivate && form.Loaded() && LastActivatedForm() != &form &&
      !InactiveMdiChild() && !ItsChildIsActive()) {
    LastActivatedForm() = &form;
    zt::Guard(form.Name() + "::Form_Activate()", [this] { form.OnActivate(); });
  }
  return QDialog::event(event);
}

// --- private state ---------------------------------------------------------------

CommandButton* Form::Impl::DefaultButton() const {
  for (Control* c : controls) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default()) return b;
  }
  return nullptr;
}

CommandButton* Form::Impl::CancelButton() const {
  for (Control* c : controls) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel()) return b;
  }
  return nullptr;
}

namespace {

// Sees the window's first expose (or, for a child of an MDI parent, which
// has no window of its own, its first paint into the parent's picture): the
// call queued from here runs once that has been handled, that is painted
// and flushed to the screen.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(Form::Impl& d, QObject* watched) : QObject(watched), d_(d) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool exposed = event->type() == QEvent::Expose && watched->isWindowType() &&
                         static_cast<QWindow*>(watched)->isExposed();
    if ((exposed || event->type() == QEvent::Paint) && !d_.painted) {
      d_.painted = true;
      d_.RunAfterPaintSoon();
    }
    return false;
  }

 private:
  Form::Impl& d_;
};

}  // namespace

void Form::Impl::WatchFirstPaint() {
  if (painted || paintWatch || afterPaint.empty()) return;
  QWindow* handle = window->windowHandle();
  // A window the display exposed before anyone waited for it has had its
  // first paint: its next expose may never come (a window left uncovered).
  if (handle && handle->isExposed()) {
    painted = true;
    RunAfterPaintSoon();
    return;
  }
  QObject* watched = handle;
  if (!watched && mdiParent && window->isVisible()) watched = window;
  if (!watched) return;  // the show makes it, and comes back here
  paintWatch = new FirstPaintWatch(*this, watched);
  watched->installEventFilter(paintWatch);
}

void Form::Impl::RunAfterPaintSoon() {
  if (paintWatch) {
    paintWatch->deleteLater();
    paintWatch = nullptr;
  }
  // A timer of no interval, not a queued call: it fires once the loop has
  // delivered what is ready, so that what the user waits to see next (the
  // page a window opens with, drawn meanwhile) comes before this work.
  auto* timer = new QTimer(window);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, window, [this, timer] {
    timer->deleteLater();
    std::vector<std::function<void()>> calls;
    calls.swap(afterPaint);
    for (auto& call : calls) zt::Guard(name + "::AfterFirstPaint", call);
  });
  timer->start(0);
}

QWidget* Form::Impl::TopWidget() const {
  if (subWindow) return subWindow;
  return window;
}

namespace {
// Whether a window of the program other than this one is shown top-most.
bool AnotherTopmostWindowShown(const QWidget* window) {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w != window && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return true;
  }
  return false;
}
}  // namespace

void Form::Impl::ApplyWindowFlags() {
  if (mdiParent) return;
  Qt::WindowFlags flags = Qt::Window;
  if (border == BorderStyle::None || (!controlBox && window->windowTitle().isEmpty())) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (controlBox && minMax && border == BorderStyle::Sizable) {
      flags |= Qt::WindowMinMaxButtonsHint;
    }
  }
  if (!showInTaskbar && owner) flags |= Qt::Dialog;
  if (topmost || modalOverTopmost) flags |= Qt::WindowStaysOnTopHint;
  if (!takesFocus) flags |= Qt::WindowDoesNotAcceptFocus;
  const bool wasVisible = window->isVisible();
  QEventLoop* loop = modalLoop;
  modalLoop = nullptr;  // the flag change hides and re-shows the window
  window->setWindowFlags(flags);
  if (border != BorderStyle::Sizable) {
    window->setFixedSize(window->size());
  } else {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (wasVisible) window->show();
  modalLoop = loop;
}

void Form::Impl::PlaceOnScreen() {
  if (positioned || mdiParent) return;
  positioned = true;
  QRect area;
  if (startUp == StartUpPosition::CenterOwner && owner && owner->Visible()) {
    area = owner->Internals().TopWidget()->frameGeometry();
  } else if (startUp != StartUpPosition::Manual) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  }
  if (area.isValid()) {
    QRect r = window->frameGeometry();
    r.moveCenter(area.center());
    window->move(r.topLeft());
  }
}

// --- Form ---------------------------------------------------------------------

Form::Form(std::string name) : d_(std::make_unique<Impl>()) {
  Runtime::Start();
  d_->self = this;
  d_->name = std::move(name);
  d_->window = new FormWindow(*this);
  d_->window->setObjectName(QString::fromStdString(d_->name));
  d_->window->setModal(false);
}

Form::~Form() {
  if (LastActivatedForm() == this) LastActivatedForm() = nullptr;
  std::erase(MainWindowFollowers(), this);
  if (d_->modalLoop) d_->modalLoop->quit();
  d_->owned.clear();
  if (d_->mdiParent) std::erase(d_->mdiParent->MdiInternals().children, this);
  QWidget* top = d_->TopWidget();
  if (top != d_->window) delete top;  // the MDI frame takes the window with it
  else delete d_->window;
}

const std::string& Form::Name() const { return d_->name; }

void Form::AfterFirstPaint(std::function<void()> call) {
  d_->afterPaint.push_back(std::move(call));
  if (d_->painted) {
    if (d_->afterPaint.size() == 1) d_->RunAfterPaintSoon();
    return;
  }
  d_->WatchFirstPaint();
}

void TakeInQueuedLayout() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void Form::PaintNow() {
  QWidget* top = d_->TopWidget();
  if (!top || !top->isVisible()) return;
  TakeInQueuedLayout();
  // The paint its top-level window has asked for, of whatever waits in it.
  QCoreApplication::sendPostedEvents(top->window(), QEvent::UpdateRequest);
}

void Form::Keep(std::unique_ptr<Component> component) { d_->owned.push_back(std::move(component)); }

void Form::SetBorderStyle(BorderStyle style) {
  d_->border = style;
  d_->ApplyWindowFlags();
}
void Form::SetControlBox(bool on) {
  d_->controlBox = on;
  d_->ApplyWindowFlags();
}
void Form::SetMinMaxButtons(bool on) {
  d_->minMax = on;
  d_->ApplyWindowFlags();
}
void Form::SetShowInTaskbar(bool on) { d_->showInTaskbar = on; }
namespace {
// Hands the keys of one window's widgets to another window: its shortcut
// for the key when one is enabled, else its focused control.
class KeyPasser final : public QObject {
 public:
  KeyPasser(QWidget* from, Form& to) : from_(from), to_(to) { qApp->installEventFilter(this); }
  ~KeyPasser() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !from_ || widget->window() != from_) return false;
    QWidget* window = to_.Internals().TopWidget()->window();
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
      const QKeySequence pressed(
          QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
      for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (!shortcut->isEnabled() || shortcut->key() != pressed) continue;
        emit shortcut->activated();
        return true;
      }
    }
    QKeyEvent copy(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
    QApplication::sendEvent(target, &copy);
    return true;
  }

 private:
  QPointer<QWidget> from_;
  Form& to_;
};
}  // namespace

void Form::SetKeysGoTo(Form* target) {
  d_->keyPasser.reset();
  if (target) d_->keyPasser = std::make_unique<KeyPasser>(d_->window, *target);
}

void Form::SetTakesFocus(bool on) {
  d_->takesFocus = on;
  d_->window->setAttribute(Qt::WA_ShowWithoutActivating, !on);
}
void Form::SetStartUpPosition(StartUpPosition position) { d_->startUp = position; }
void Form::SetFont(const Font& font) {
  d_->font = font;
  d_->window->setFont(ToQFont(font));
}
Font Form::GetFont() const { return d_->font; }

std::string Form::Caption() const {
  return (d_->heldTitle ? *d_->heldTitle : d_->window->windowTitle()).toStdString();
}
void Form::SetCaption(const std::string& caption) {
  const bool hadTitle = !(d_->heldTitle ? *d_->heldTitle : d_->window->windowTitle()).isEmpty();
  if (d_->heldTitle)
    d_->heldTitle = QString::fromStdString(caption);
  else
    d_->window->setWindowTitle(QString::fromStdString(caption));
  if (hadTitle != !caption.empty() && !d_->controlBox) d_->ApplyWindowFlags();
}

int32_t Form::Left() const { return PixelsToTwipsX(d_->TopWidget()->x()); }
int32_t Form::Top() const { return PixelsToTwipsY(d_->TopWidget()->y()); }
int32_t Form::Width() const { return PixelsToTwipsX(d_->window->width()); }
int32_t Form::Height() const { return PixelsToTwipsY(d_->window->height()); }

void Form::Move(int32_t left, int32_t top) {
  d_->positioned = true;
  d_->TopWidget()->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void Form::Resize(int32_t width, int32_t height) {
  const QSize size(TwipsToPixelsX(width), TwipsToPixelsY(height));
  if (d_->border != BorderStyle::Sizable) d_->window->setFixedSize(size);
  else d_->window->resize(size);
}

bool Form::Enabled() const { return d_->window->isEnabled(); }
void Form::SetEnabled(bool enabled) { d_->window->setEnabled(enabled); }

void Form::SetMousePointer(MousePointer pointer) {
  d_->pointer = pointer;
  if (pointer == MousePointer::Hourglass) d_->window->setCursor(Qt::WaitCursor);
  else d_->window->unsetCursor();
}
MousePointer Form::GetMousePointer() const { return d_->pointer; }

void Form::SetWindowShape(const Outline& outline) {
  if (outline.parts.empty()) {
    d_->window->clearMask();
    return;
  }
  const QPolygon polygon = OutlinePath(outline).toFillPolygon().toPolygon();
  d_->window->setMask(QRegion(polygon, Qt::WindingFill));
}

void Form::SetTopmost(bool topmost) {
  if (d_->topmost == topmost) return;
  d_->topmost = topmost;
  // Qt hides a shown window to change its flags; the modal loop waits on
  // while the window is shown again.
  const bool wasVisible = d_->window->isVisible();
  d_->window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides a shown window
  if (wasVisible) d_->window->show();
}
bool Form::Topmost() const { return d_->topmost; }

void Form::Load() {
  if (d_->loaded) return;
  d_->loaded = true;
  d_->positioned = false;
  zt::Guard(d_->name + "::Form_Load()", [this] { OnLoad(); });
}

bool Form::Loaded() const { return d_->loaded; }

void Form::Show(bool modal, Form* owner) {
  if (modal && d_->modal) Raise(400, "Form already displayed; can't show modally");
  if (modal && d_->window->isVisible()) {
    Raise(400, "Form already displayed; can't show modally");
  }
  const bool scripted = RunningDialogScript() != nullptr;
  if (modal && scripted && !ScriptHasModalAction()) {
    Raise(zt::errnum::kInvalidCall, "No scripted answer for the modal form " + d_->name);
  }
  if (modal) {
    d_->activeUnder = LastActivatedForm() != this ? LastActivatedForm() : nullptr;
    d_->activeUnderWindow = d_->activeUnder ? d_->activeUnder->Internals().window : nullptr;
  }
  Load();
  if (!d_->loaded) return;  // Load unloaded it again
  if (owner != d_->owner) {
    d_->owner = owner;
    QWidget* parent = owner ? owner->Internals().TopWidget() : nullptr;
    d_->window->setParent(parent, d_->window->windowFlags());
  }
  d_->modalOverTopmost = modal && !d_->topmost && AnotherTopmostWindowShown(d_->window);
  d_->ApplyWindowFlags();
  d_->window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  d_->PlaceOnScreen();
  // The bars the window shows at once have their pictures before its
  // first layout; the others look theirs up when they are shown.
  for (Control* c : d_->controls) {
    if (auto* bar = dynamic_cast<ToolBar*>(c); bar && bar->Internals().widget->isVisibleTo(d_->window))
      LoadVisibleButtonIcons(*bar);
  }
  d_->TopWidget()->show();
  if (d_->takesFocus && !d_->showingQuietly) {
    Activate();
  } else if (QGuiApplication::platformName() != "offscreen") {
    d_->TopWidget()->raise();
  }
  if (!modal) return;

  d_->modal = true;
  if (scripted) {
    // What the window system would deliver first: activation and focus.
    QApplication::processEvents();
    RunModalAction(*this);
    if (d_->window->isVisible()) Close();
    if (d_->window->isVisible()) Hide();
  } else {
    QEventLoop loop;
    d_->modalLoop = &loop;
    while (d_->window->isVisible()) loop.exec(QEventLoop::DialogExec);
    d_->modalLoop = nullptr;
  }
  if (LastActivatedForm() == nullptr) d_->HandBackActivation();
  d_->modal = false;
  d_->activeUnder = nullptr;
  d_->window->setWindowModality(Qt::NonModal);
  if (d_->modalOverTopmost) {
    d_->modalOverTopmost = false;
    d_->ApplyWindowFlags();
  }
}

void Form::ShowWithoutFocus() {
  // Kept: a window shown again to change its flags stays quiet too.
  d_->window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  d_->showingQuietly = true;
  try {
    Show(false);
  } catch (...) {
    d_->showingQuietly = false;
    throw;
  }
  d_->showingQuietly = false;
}

void Form::Impl::HandBackActivation() {
  if (activeUnderWindow && activeUnder->Loaded() && activeUnder->Visible()) LastActivatedForm() = activeUnder;
}

void Form::Hide() {
  // Before the window goes: the window manager may hand the keyboard back
  // as it hides.
  if (d_->modal && LastActivatedForm() == this) d_->HandBackActivation();
  d_->hiding = true;
  struct Hidden {
    bool& hiding;
    ~Hidden() { hiding = false; }
  } hidden{d_->hiding};
  d_->TopWidget()->hide();
  if (LastActivatedForm() == this) LastActivatedForm() = nullptr;
}

bool Form::Visible() const { return d_->window->isVisible(); }

void Form::SetFollowsMainWindow(bool follows) {
  if (follows == d_->followsMainWindow) return;
  d_->followsMainWindow = follows;
  if (follows)
    MainWindowFollowers().push_back(this);
  else
    std::erase(MainWindowFollowers(), this);
}
bool Form::IsActiveWindow() const { return d_->window->isVisible() && d_->window->isActiveWindow(); }
bool Form::ShownModally() const { return d_->modal; }

namespace {
// Asks QueryUnload with the reason, then hides the window and fires Unload.
bool UnloadForm(Form& form, int mode) {
  Form::Impl& d = form.Internals();
  if (!d.loaded) {
    form.Hide();
    return true;
  }
  bool cancel = false;
  zt::Guard(d.name + "::Form_QueryUnload()", [&] { form.OnQueryUnload(cancel, mode); });
  if (cancel) return false;
  d.unloading = true;
  form.Hide();
  zt::Guard(d.name + "::Form_Unload()", [&] { form.OnUnload(); });
  d.loaded = false;
  d.unloading = false;
  return true;
}
}  // namespace

bool Form::Unload() { return UnloadForm(*this, kUnloadFromCode); }
bool Form::Close() { return UnloadForm(*this, kUnloadFromControlMenu); }

void Form::Refresh() {
  d_->window->repaint();
}

void Form::Activate() {
  QWidget* top = d_->TopWidget();
  // A modal window that is up keeps the keyboard: a window behind it that
  // activates itself (its activation event comes as the box takes the
  // focus) would take the window manager's focus to a window that ignores
  // every key.
  QWidget* modal = QApplication::activeModalWidget();
  const bool behindModal = modal && modal != top->window() && !top->window()->isAncestorOf(modal);
  if (!behindModal) {
    if (QGuiApplication::platformName() != "offscreen") top->raise();  // it has no stacking
    top->activateWindow();
    // A child the program activates is the area's active one too: its
    // title bar and the area's window switching follow.
    if (d_->subWindow && d_->mdiParent && d_->mdiParent->MdiInternals().area->activeSubWindow() != d_->subWindow)
      d_->mdiParent->MdiInternals().area->setActiveSubWindow(d_->subWindow);
  }
  if (LastActivatedForm() != this && d_->loaded) {
    LastActivatedForm() = this;
    zt::Guard(d_->name + "::Form_Activate()", [this] { OnActivate(); });
  }
}

void Form::SimulateWindowActivation() {
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(d_->TopWidget(), &activate);
}

Form* Form::Owner() const { return d_->owner; }

Form* TopModalForm() {
  // A message box up over a form stands for that form.
  for (QWidget* w = QApplication::activeModalWidget(); w; w = w->parentWidget())
    if (auto* window = dynamic_cast<FormWindow*>(w)) return &window->form;
  return nullptr;
}

bool Form::IsMdiChild() const { return d_->mdiParent != nullptr; }

const std::vector<Control*>& Form::Controls() const { return d_->controls; }

namespace {
std::string FoldedName(const std::string& name) {
  return QString::fromStdString(name).toCaseFolded().toStdString();
}
}  // namespace

// Names are matched without regard to case; the first control of a name
// wins.  Controls added since the last look-up are indexed first.
Control* Form::FindControl(const std::string& name) const {
  Impl& d = *d_;
  for (; d.indexed < d.controls.size(); ++d.indexed) {
    Control* c = d.controls[d.indexed];
    d.byName.emplace(FoldedName(c->Name()), c);
  }
  auto it = d.byName.find(FoldedName(name));
  return it == d.byName.end() ? nullptr : it->second;
}

Timer* Form::FindTimer(const std::string& name) const {
  const std::string wanted = FoldedName(name);
  for (const auto& c : d_->owned) {
    auto* t = dynamic_cast<Timer*>(c.get());
    if (t != nullptr && FoldedName(t->Name()) == wanted) return t;
  }
  return nullptr;
}

}  // namespace zt::forms
