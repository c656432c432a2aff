// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/appbar/appbarwindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>  // the X11 display of the bar

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>
#include <vector>

#include "platform/forms/runtime.h"

namespace zt::appbar {
namespace {

// Runs a reading toolbar along the top edge of the primary screen and reports the user's choices
// to a single event sink. Methods that need the widgets go through Built, which makes them on
// first use, so texts and values can be set before the bar is visible. Clicks and box choices
// reach the sink through handlers connected in Build, and the filling flag keeps those of the
// boxes quiet while the program changes them. SetUser docks and shows the bar; Close hides it but
// keeps its widgets and settings.
constexpr int kBarHeight = 44;

struct ButtonText {
  AppBarButton id;
  const char* text;
};
// The order here is the order of the buttons from left to right, and each text also becomes the
// button's object name.
constexpr ButtonText kButtons[] = {
    {AppBarButton::kRead, "Read"},          {AppBarButton::kPause, "Pause"},
    {AppBarButton::kBack, "Back"},          {AppBarButton::kForward, "Forward"},
    {AppBarButton::kDictionary, "Dictionary"}, {AppBarButton::kSyllables, "Syllables"},
    {AppBarButton::kReload, "Reload"},      {AppBarButton::kMagnifier, "Magnifier"},
    {AppBarButton::kReturn, "Return"},      {AppBarButton::kExit, "Exit"},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The array follows the layout of _NET_WM_STRUT_PARTIAL, with the end inclusive: a bar at 0,0 of
// 1920 by 44 gives s[2] = 44, s[8] = 0 and s[9] = 1919. The elements are long because Xlib takes
// 32-bit format property data as longs, even where a long has 64 bits.
std::array<long, 12> TopStrut(int x, int y, int width, int height) {
  std::array<long, 12> s{};
  s[2] = y + height;       // top
  s[8] = x;                // top_start_x
  s[9] = x + width - 1;    // top_end_x
  return s;
}

// The widget pointers are null until Build has run, and bar being set is the sign that it has. The
// other widgets are children of bar and go with it.
struct AppBarWindow::Impl {
  AppBarEvents* sink = nullptr;
  QWidget* bar = nullptr;
  QLabel* user = nullptr;
  QLabel* modeLabel = nullptr;
  QLabel* unitLabel = nullptr;
  QLabel* speedLabel = nullptr;
  QComboBox* mode = nullptr;
  QComboBox* unit = nullptr;
  QSpinBox* speed = nullptr;
  std::map<AppBarButton, QToolButton*> buttons;
  std::array<std::string, 3> modeTexts{"Continuous", "Self-Paced", "Word by Word"};
  std::array<std::string, 6> unitTexts{"Word", "Phrase", "Line", "Sentence", "Paragraph", "Heading"};
  // A unit number, that is an index into unitTexts (3 is "Sentence"), not a position in the box.
  int32_t currentUnit = 3;
  int32_t stateFirst = 0, stateSecond = 0;
  int reserved = 0;
  bool filling = false;  // the program sets the boxes: no events

  void Raise(AppBarButton b) {
    if (!sink) return;
    switch (b) {
      case AppBarButton::kRead: sink->ReadEvent(); break;
      case AppBarButton::kPause: sink->PauseEvent(); break;
      case AppBarButton::kBack: sink->BackEvent(); break;
      case AppBarButton::kForward: sink->ForwardEvent(); break;
      case AppBarButton::kDictionary: sink->DictionaryEvent(); break;
      case AppBarButton::kSyllables: sink->SyllablesEvent(); break;
      case AppBarButton::kReload: sink->ReloadEvent(); break;
      case AppBarButton::kMagnifier: sink->MagnifierEvent(); break;
      case AppBarButton::kReturn: sink->ReturnEvent(); break;
      case AppBarButton::kExit: sink->ExitEvent(); break;
    }
  }

  void FillModes() {
    filling = true;
    // Read before clear() drops the selection. On the first fill the box is empty and gives -1,
    // which becomes entry 0.
    const int keep = mode->currentIndex();
    mode->clear();
    for (const auto& t : modeTexts) mode->addItem(Q(t));
    mode->setCurrentIndex(keep < 0 ? 0 : keep);
    filling = false;
  }

  // The units with a text, each item carrying its unit number.
  void FillUnits() {
    filling = true;
    unit->clear();
    for (int u = 0; u < 6; ++u) {
      if (!unitTexts[static_cast<std::size_t>(u)].empty()) unit->addItem(Q(unitTexts[static_cast<std::size_t>(u)]), u);
    }
    // Position and unit number differ once a text is empty: without "Phrase", "Sentence" sits at
    // position 2 but still carries 3. When the current unit has no text, findData gives -1 and the
    // box shows no selection.
    const int at = unit->findData(currentUnit);
    unit->setCurrentIndex(at);
    filling = false;
  }

  Impl& Built() {
    if (!bar) Build();
    return *this;
  }

  void Build() {
    // The bar stays above other windows and asks not to take the focus, so typing goes on in the
    // window the user works in.
    bar = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::WindowDoesNotAcceptFocus);
    bar->setAttribute(Qt::WA_ShowWithoutActivating);
    bar->setWindowTitle("Zandrel Tessaly");
    bar->setObjectName("AppBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    user = new QLabel(bar);
    row->addWidget(user);
    for (const ButtonText& button : kButtons) {
      auto* b = new QToolButton(bar);
      b->setText(button.text);
      b->setObjectName(button.text);
      b->setFocusPolicy(Qt::NoFocus);
      const AppBarButton id = button.id;
      QObject::connect(b, &QToolButton::clicked, bar, [this, id] { Raise(id); });
      buttons[id] = b;
      row->addWidget(b);
    }
    modeLabel = new QLabel("Read Mode", bar);
    mode = new QComboBox(bar);
    unitLabel = new QLabel("Read By", bar);
    unit = new QComboBox(bar);
    speed = new QSpinBox(bar);
    speed->setRange(20, 500);
    speedLabel = new QLabel("WPM", bar);
    for (QWidget* w : std::vector<QWidget*>{modeLabel, mode, unitLabel, unit, speed, speedLabel}) row->addWidget(w);
    row->addStretch(1);
    FillModes();
    FillUnits();
    // Qt emits activated for a user's choice, even of the entry already selected, but not for
    // setCurrentIndex.
    QObject::connect(mode, &QComboBox::activated, bar, [this](int i) {
      if (!filling && sink) sink->ReadModeEvent(i);
    });
    QObject::connect(unit, &QComboBox::activated, bar, [this](int i) {
      // Kept even when no sink is set, so that a later FillUnits selects the same unit again.
      currentUnit = unit->itemData(i).toInt();
      if (!filling && sink) sink->ReadUnitEvent(currentUnit);
    });
    // Comes on Enter or when the box loses the focus, so half-typed numbers are not reported.
    QObject::connect(speed, &QSpinBox::editingFinished, bar, [this] {
      if (!filling && sink) sink->SpeedEvent(speed->value());
    });
  }

  void Dock() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    bar->setGeometry(area.x(), area.y(), area.width(), kBarHeight);
    reserved = kBarHeight;
    // The window manager reads the bar's kind and its strut from the X
    // server when the window is mapped, so both go there before it shows;
    // other windows then make room for it.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display()) {
      Display* display = x11->display();
      // winId() makes the native window if there is none yet, which gives the properties a window
      // to sit on before show().
      const Window window = static_cast<Window>(bar->winId());
      const qreal ratio = bar->devicePixelRatioF();
      // Qt measures in logical pixels and X in device pixels: at a ratio of 1.5 the height 44
      // becomes 66.
      const auto strut = TopStrut(static_cast<int>(area.x() * ratio), static_cast<int>(area.y() * ratio),
                                  static_cast<int>(area.width() * ratio), static_cast<int>(kBarHeight * ratio));
      const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
      const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
      XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&dock), 1);
      XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 12);
      // The older property holds only left, right, top and bottom, hence the first 4 of the 12
      // values; it serves window managers that do not know the partial one.
      XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 4);
      XFlush(display);
    }
    bar->show();
  }
};

// The bar's widgets are made when first needed: most runs never show it.
AppBarWindow::AppBarWindow() : d_(std::make_unique<Impl>()) { zt::forms::Runtime::Start(); }

// Deletes the child widgets along with the bar; when the bar was never built the pointer is null
// and nothing happens.
AppBarWindow::~AppBarWindow() { delete d_->bar; }

void AppBarWindow::Advise(AppBarEvents* sink) { d_->sink = sink; }

void AppBarWindow::SetUser(const std::string& text, const std::string&) {
  // "AppBar|<user>": the bar shows the user.
  const std::size_t bar = text.find('|');
  // Cuts at the first bar sign only: "AppBar|a|b" shows "a|b", and a text without the sign is
  // shown whole.
  d_->Built().user->setText(Q(bar == std::string::npos ? text : text.substr(bar + 1)));
  d_->Built().Dock();
}

void AppBarWindow::SetState(int32_t first, int32_t second) {
  d_->stateFirst = first;
  d_->stateSecond = second;
}

void AppBarWindow::SetReadMode(int32_t index) {
  d_->Built().filling = true;
  // An index outside the list leaves the selection as it was.
  if (index >= 0 && index < d_->Built().mode->count()) d_->Built().mode->setCurrentIndex(index);
  d_->Built().filling = false;
}

void AppBarWindow::SetReadUnit(int32_t unit) {
  // Stored before the lookup, so a unit that has no text yet is selected once SetLabel supplies
  // one and the box is refilled.
  d_->Built().currentUnit = unit;
  d_->Built().filling = true;
  d_->Built().unit->setCurrentIndex(d_->Built().unit->findData(unit));
  d_->Built().filling = false;
}

void AppBarWindow::SetSpeed(int32_t wordsPerMinute) {
  d_->Built().filling = true;
  // The spin box clamps to its range: with 20 to 500, a speed of 600 becomes 500.
  d_->Built().speed->setValue(wordsPerMinute);
  d_->Built().filling = false;
}

void AppBarWindow::Close() {
  // Tests bar directly instead of calling Built, so closing a bar that was never shown does not
  // build it.
  if (d_->bar) d_->bar->hide();
  d_->reserved = 0;
}

// Member numbers map to the texts by offset: 9 is modeTexts[1] and 14 is unitTexts[2]. A mode or
// unit text refills its whole box, which keeps the selection; other numbers are ignored.
void AppBarWindow::SetLabel(int32_t member, const std::string& text) {
  if (member == 7) d_->Built().modeLabel->setText(Q(text));
  else if (member >= 8 && member <= 10) {
    d_->Built().modeTexts[static_cast<std::size_t>(member - 8)] = text;
    d_->Built().FillModes();
  } else if (member == 11) d_->Built().unitLabel->setText(Q(text));
  else if (member >= 12 && member <= 17) {
    d_->Built().unitTexts[static_cast<std::size_t>(member - 12)] = text;
    d_->Built().FillUnits();
  } else if (member == 18) d_->Built().speedLabel->setText(Q(text));
}

void AppBarWindow::SetEnglish(bool) {}
void AppBarWindow::SetLanguage(int32_t) {}

void AppBarWindow::SetSpeedRange(int32_t minimum, int32_t maximum) {
  // A range that starts below 1 or is reversed is ignored. Narrowing the range also pulls the
  // current speed inside it.
  if (minimum > 0 && maximum >= minimum) d_->Built().speed->setRange(minimum, maximum);
}

void AppBarWindow::EnableVoiceCommands() {}

bool AppBarWindow::Shown() const { return d_->bar && d_->bar->isVisible(); }
int AppBarWindow::ReservedHeight() const { return d_->reserved; }

void AppBarWindow::Press(AppBarButton button) { d_->Built().buttons.at(button)->click(); }

void AppBarWindow::ChooseReadMode(int32_t index) {
  d_->Built().mode->setCurrentIndex(index);
  // Emitted by hand because setCurrentIndex does not raise it; the handler then runs as for a
  // user's choice.
  emit d_->Built().mode->activated(index);
}

void AppBarWindow::ChooseReadUnit(int32_t unit) {
  const int at = d_->Built().unit->findData(unit);
  // A unit without a text is not in the box, so it changes nothing and raises no event.
  if (at < 0) return;
  d_->Built().unit->setCurrentIndex(at);
  emit d_->Built().unit->activated(at);
}

void AppBarWindow::ChooseSpeed(int32_t wordsPerMinute) {
  d_->Built().speed->setValue(wordsPerMinute);
  // The handler reads the value back from the box, so the sink gets the clamped speed, not the one
  // passed in.
  emit d_->Built().speed->editingFinished();
}

std::string AppBarWindow::UserText() const { return d_->Built().user->text().toStdString(); }

std::string AppBarWindow::ReadUnitChoices() const {
  std::string out;
  // Lists the texts in box order, joined by commas without spaces, as in "Word,Phrase,Line"; units
  // with an empty text do not appear.
  for (int i = 0; i < d_->Built().unit->count(); ++i) out += (i ? "," : "") + d_->Built().unit->itemText(i).toStdString();
  return out;
}

int32_t AppBarWindow::Speed() const { return d_->Built().speed->value(); }

}  // namespace zt::appbar
