// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/runtime.h"
#include <QFontDatabase>
#include <QFontInfo>

#include <QApplication>
#include <QIcon>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form_p.h"
#include "platform/forms/runtime_p.h"
#include "platform/forms/stylepictures_p.h"

namespace zt::forms {
namespace {

// Drives the platform core's UI loop from Qt's: a post wakes a queued run,
// the next timer deadline arms a single-shot Qt timer.
class QtWaker final : public QObject, public zt::Waker {
 public:
  explicit QtWaker(zt::EventLoop& loop) : loop_(loop) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // A Qt timer may still fire a little early; then nothing is due yet and
    // the loop would not ask again, so the next deadline is armed here.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      loop_.RunPending();
      Arm(loop_.NextDeadline());
    });
  }
  void Wake() override {
    QMetaObject::invokeMethod(this, [this] { loop_.RunPending(); }, Qt::QueuedConnection);
  }
  void ScheduleAt(int64_t clockMs) override {
    QMetaObject::invokeMethod(
        this,
        [this, clockMs] { Arm(clockMs); }, Qt::QueuedConnection);
  }

 private:
  // UI thread only.
  void Arm(int64_t clockMs) {
    if (clockMs < 0) {
      timer_.stop();
      return;
    }
    const int64_t wait = clockMs - loop_.GetClock().NowMs();
    timer_.start(static_cast<int>(std::clamp<int64_t>(wait, 0, 24 * 3600 * 1000)));
  }

  zt::EventLoop& loop_;
  QTimer timer_;
};

// A modal window keeps the keyboard: when the window manager gives the
// activation to a window the modal one blocks (it hands it back to the
// owner of a file dialog that just closed, say), the modal window takes it
// back on the next turn.  Other programs' windows and windows the modal
// one does not block keep it.
class ModalKeeper final : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate || !object->isWidgetType()) return false;
    QWidget* activated = static_cast<QWidget*>(object);
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !activated->isWindow() || activated == modal || Blocks(modal, activated) == false) {
      return false;
    }
    QPointer<QWidget> keep(modal);
    QTimer::singleShot(0, modal, [keep] {
      if (keep && keep->isVisible() && QApplication::activeModalWidget() == keep) {
        keep->raise();
        keep->activateWindow();
      }
    });
    return false;
  }

 private:
  static bool Blocks(QWidget* modal, QWidget* window) {
    if (modal->windowModality() == Qt::ApplicationModal) return !modal->isAncestorOf(window);
    // Window-modal: the windows it stands over, its owner and theirs.
    for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget()) {
      if (w->window() == window) return true;
    }
    return false;
  }
};

// An expose paints what is dirty in its window at that moment.  Updates a
// widget asked for later (Qt posts them for a widget just shown, and for
// one that asks while it paints) and still queued would paint it whole a
// second time just after: they are taken in before the expose paints.
class UpdatesBeforeExpose final : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Expose && object->isWindowType() &&
        static_cast<QWindow*>(object)->isExposed())
      QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    return false;
  }
};

int gArgc = 1;
char gArg0[] = "zandrel-tessaly";
char* gArgv[] = {gArg0, nullptr};
// Both live until the process ends: destroying them among the static
// destructors, after Qt's own, would crash the exit.
QApplication* gApp = nullptr;
QtWaker* gWaker = nullptr;

// What the windows share for the whole process beside Qt's application:
// the form activated last, and the scripts that answer for the person at
// the screen (each null while none runs).  Constant-initialised, so a
// script may begin before Start.
struct RuntimeState {
  Form* lastActivated = nullptr;
  std::unique_ptr<DialogAnswers> dialogs;
  std::unique_ptr<PopupAnswers> popups;
  std::vector<Form*> followers;
};
constinit RuntimeState gRuntime;

template <typename Answers>
void BeginScript(std::unique_ptr<Answers>& running, const char* refusal) {
  if (running) Raise(zt::errnum::kInvalidCall, refusal);
  running = std::make_unique<Answers>();
}

template <typename Answers>
void EndScript(std::unique_ptr<Answers>& running) {
  // No longer running while what it still held is destroyed.
  std::unique_ptr<Answers> ended = std::move(running);
}

double Dpi(bool horizontal) {
  if (!QGuiApplication::instance()) return 96.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96.0;
  const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return dpi > 0 ? dpi : 96.0;
}

}  // namespace

Form*& LastActivatedForm() { return gRuntime.lastActivated; }
std::vector<Form*>& MainWindowFollowers() { return gRuntime.followers; }

void Runtime::MainWindowMinimised(bool minimised) {
  for (Form* f : gRuntime.followers) {
    Form::Impl& d = f->Internals();
    QWidget* top = d.TopWidget();
    if (minimised && f->Loaded() && top->isVisible()) {
      top->hide();
      d.hiddenWithMainWindow = true;
    } else if (!minimised && d.hiddenWithMainWindow) {
      d.hiddenWithMainWindow = false;
      if (!f->Loaded()) continue;
      // Back beside the main window, which keeps the keyboard.
      const bool quiet = top->testAttribute(Qt::WA_ShowWithoutActivating);
      top->setAttribute(Qt::WA_ShowWithoutActivating, true);
      top->show();
      top->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
  }
}

void BeginDialogScript(const char* refusal) { BeginScript(gRuntime.dialogs, refusal); }
void BeginPopupScript(const char* refusal) { BeginScript(gRuntime.popups, refusal); }
void EndDialogScript() { EndScript(gRuntime.dialogs); }
void EndPopupScript() { EndScript(gRuntime.popups); }
DialogAnswers* RunningDialogScript() { return gRuntime.dialogs.get(); }
PopupAnswers* RunningPopupScript() { return gRuntime.popups.get(); }

void Runtime::Start(int& argc, char** argv) {
  if (QApplication::instance()) return;
  KeepPageSizedBlocks();
  gApp = new QApplication(argc, argv);
  KeepSubWindowLooks();
  QApplication::setQuitOnLastWindowClosed(false);
  gApp->installEventFilter(new ModalKeeper());
  gApp->installEventFilter(new UpdatesBeforeExpose());
  // The thread that starts the windows is the UI thread; its loop lives
  // as long as the process (a test may have installed its own).
  if (!zt::EventLoop::UiOrNull()) zt::EventLoop::InstallUi(new zt::EventLoop());
  zt::EventLoop& loop = zt::EventLoop::Ui();
  gWaker = new QtWaker(loop);
  loop.SetWaker(gWaker);
  // One DoEvents for both loops: Qt's events, then the posted calls.
  loop.SetPump([&loop] {
    QApplication::processEvents();
    loop.RunPending();
  });
}

void Runtime::Start() { Start(gArgc, gArgv); }

void Runtime::KeepPageSizedBlocks() {
  // A page's picture and the buffers that draw, decode and turn it are 1
  // to 35 MB, made and freed for every page added, shown or printed.  By
  // default each comes as a fresh mapping of the system's (the adaptive
  // limit never rises above a block of the same size) and every one of its
  // pages faults in zeroed: on a loaded machine that was most of the time a
  // PDF page took to draw.  Blocks under 32 MB come from the heap instead,
  // and up to 64 MB freed at its top is kept for the next page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

bool Runtime::Started() { return QApplication::instance() != nullptr; }

int Runtime::Run() { return Started() ? QApplication::exec() : 0; }

void Runtime::Quit(int code) {
  if (Started()) QApplication::exit(code);
}

void Runtime::DoEvents() { zt::EventLoop::Ui().DoEvents(&gArgc); }

int Runtime::TwipsPerPixelX() { return static_cast<int>(std::lround(1440.0 / Dpi(true))); }
int Runtime::TwipsPerPixelY() { return static_cast<int>(std::lround(1440.0 / Dpi(false))); }

int32_t Runtime::ScreenWidthTwips() {
  const QScreen* screen = Started() ? QGuiApplication::primaryScreen() : nullptr;
  return PixelsToTwipsX(screen ? screen->geometry().width() : 1024);
}

int32_t Runtime::ScreenHeightTwips() {
  const QScreen* screen = Started() ? QGuiApplication::primaryScreen() : nullptr;
  return PixelsToTwipsY(screen ? screen->geometry().height() : 768);
}

void Runtime::WorkArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  const QScreen* screen = Started() ? QGuiApplication::primaryScreen() : nullptr;
  const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  left = PixelsToTwipsX(r.left());
  top = PixelsToTwipsY(r.top());
  right = PixelsToTwipsX(r.left() + r.width());
  bottom = PixelsToTwipsY(r.top() + r.height());
}

int Runtime::ScreenWidthPixels() {
  const QScreen* screen = Started() ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry().width() : 1024;
}

int Runtime::ScreenColourDepth() {
  const QScreen* screen = Started() ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->depth() : 24;
}

int Runtime::CaretBlinkMs() {
  // Qt gives the whole cycle, shown and hidden.
  return Started() ? QGuiApplication::styleHints()->cursorFlashTime() / 2 : 530;
}

bool Runtime::SetApplicationIcon(const std::string& file) {
  if (!Started()) return false;
  const QIcon icon(QString::fromStdString(file));
  if (icon.isNull() || icon.pixmap(32, 32).isNull()) return false;
  QApplication::setWindowIcon(icon);
  return true;
}

bool Runtime::HasApplicationIcon() { return Started() && !QApplication::windowIcon().isNull(); }

void Runtime::Beep() {
  if (Started()) QApplication::beep();
}

int Runtime::KeyboardShiftState() {
  if (!Started()) return 0;
  return ShiftFlagsOf(static_cast<int>(QGuiApplication::queryKeyboardModifiers()));
}

int TwipsToPixelsX(int32_t twips) { return static_cast<int>(std::lround(twips * Dpi(true) / 1440.0)); }
int TwipsToPixelsY(int32_t twips) { return static_cast<int>(std::lround(twips * Dpi(false) / 1440.0)); }
int32_t PixelsToTwipsX(int pixels) {
  return static_cast<int32_t>(std::lround(pixels * 1440.0 / Dpi(true)));
}
int32_t PixelsToTwipsY(int pixels) {
  return static_cast<int32_t>(std::lround(pixels * 1440.0 / Dpi(false)));
}

std::vector<std::string> Runtime::ScreenFontNames() {
  Start();
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
  return names;
}

std::vector<std::string> Runtime::TextFontNames() {
  Start();
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) continue;
    names.push_back(family.toStdString());
  }
  return names;
}

std::string Runtime::ScreenFontFor(const std::string& family) {
  Start();
  return QFontInfo(QFont(QString::fromStdString(family))).family().toStdString();
}

}  // namespace zt::forms
