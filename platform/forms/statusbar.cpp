// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form_p.h"

namespace zt::forms {
namespace {

// Backs the status bar with a QStatusBar whose panels are QLabels, kept in a vector whose order is
// their order on the bar. The text lives in the label alone, while key, sizing mode and wanted
// visibility live in the panel record, and every keyed call goes through Find. Changes of sizing
// mode re-insert the label, and text or visibility changes only recompute whether it shows. One
// event filter, shared by the bar and its labels, turns mouse releases into MouseUp.
class ReleaseWatcher final : public QObject {
 public:
  ReleaseWatcher(StatusBar& bar, QObject* parent) : QObject(parent), bar_(bar) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease || !bar_.MouseUp) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    // Any button other than left or right is reported as 4.
    const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
    zt::Guard(EventName(bar_, "MouseUp"), [&] { bar_.MouseUp(button); });
    // A panel ignores the release, which would then travel on to the bar
    // and be told a second time: it ends at the panel.
    return watched != parent();
  }

 private:
  StatusBar& bar_;
};

}  // namespace

struct StatusBar::BarImpl {
  struct Panel {
    std::string key;
    QLabel* label = nullptr;
    PanelAutoSize autoSize = PanelAutoSize::None;
    bool visible = true;
  };
  std::vector<Panel> panels;
  QStatusBar* bar = nullptr;
  QObject* watcher = nullptr;

  // The reference points into the vector, so it must not be held across AddPanel, which may move
  // the panels.
  Panel& Find(std::string_view key) {
    for (Panel& p : panels) {
      if (zt::text::EqualsNoCase(p.key, key)) return p;
    }
    throw zt::Error(35601, "Element not found");
  }
  // A spring panel stretches; the others keep their text's width (or a
  // fixed width when they do not size themselves).
  void Apply(Panel& p) {
    // Qt hides a widget it removes, so Show must follow the re-insertion below.
    bar->removeWidget(p.label);
    const int stretch = p.autoSize == PanelAutoSize::Spring ? 1 : 0;
    if (p.autoSize == PanelAutoSize::None) {
      p.label->setMinimumWidth(96);
    } else {
      // Clears the minimum that an earlier None mode left behind.
      p.label->setMinimumWidth(0);
    }
    int index = 0;
    for (Panel& q : panels) {
      if (&q == &p) break;
      ++index;
    }
    bar->insertPermanentWidget(index, p.label, stretch);
    Show(p);
  }
  // A panel sized to its text shows nothing while it has none: an empty
  // frame at the bar's end would look cut off.
  static void Show(Panel& p) {
    // A Contents panel with visible true and text "" is hidden, yet PanelVisible still answers
    // true.
    p.label->setVisible(p.visible && !(p.autoSize == PanelAutoSize::Contents && p.label->text().isEmpty()));
  }
};

StatusBar::StatusBar(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QStatusBar(), container)),
      b_(std::make_unique<BarImpl>()) {
  b_->bar = static_cast<QStatusBar*>(Internals().widget.data());
  b_->bar->setSizeGripEnabled(false);
  // The bar owns the watcher, which also compares against this parent to tell the bar from a
  // panel.
  b_->watcher = new ReleaseWatcher(*this, b_->bar);
  b_->bar->installEventFilter(b_->watcher);
}

// Defined here because the unique_ptr needs BarImpl complete to delete it.
StatusBar::~StatusBar() = default;

void StatusBar::AddPanel(std::string key, PanelAutoSize autoSize) {
  // Checked before the label is made, so a refused key leaves the bar unchanged.
  for (const auto& p : b_->panels) {
    if (zt::text::EqualsNoCase(p.key, key)) throw zt::Error(35602, "Key is not unique in collection");
  }
  auto* label = new QLabel(b_->bar);
  label->setObjectName(QString::fromStdString(key));
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->installEventFilter(b_->watcher);
  b_->panels.push_back({std::move(key), label, autoSize});
  b_->Apply(b_->panels.back());
}

int StatusBar::PanelCount() const { return static_cast<int>(b_->panels.size()); }

std::string StatusBar::PanelText(std::string_view key) const {
  return b_->Find(key).label->text().toStdString();
}

void StatusBar::SetPanelText(std::string_view key, const std::string& text) {
  auto& p = b_->Find(key);
  p.label->setText(QString::fromStdString(text));
  // The text may have become empty or stopped being so, which decides whether a Contents panel
  // shows.
  BarImpl::Show(p);
}

PanelAutoSize StatusBar::GetPanelAutoSize(std::string_view key) const {
  return b_->Find(key).autoSize;
}

void StatusBar::SetPanelAutoSize(std::string_view key, PanelAutoSize autoSize) {
  auto& p = b_->Find(key);
  if (p.autoSize == autoSize) return;
  p.autoSize = autoSize;
  b_->Apply(p);
}

bool StatusBar::PanelVisible(std::string_view key) const { return b_->Find(key).visible; }

void StatusBar::SetPanelVisible(std::string_view key, bool visible) {
  auto& p = b_->Find(key);
  p.visible = visible;
  BarImpl::Show(p);
}

void StatusBar::Refresh() { b_->bar->repaint(); }

}  // namespace zt::forms
