// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/mdiform.h"

#include <QEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/forms/form_p.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/stylepictures_p.h"

namespace zt::forms {

namespace {

// The application's activation and the hints of its controls, as every
// object's events pass the application's filter; the events go on.
class ApplicationWatch final : public QObject {
 public:
  explicit ApplicationWatch(MdiForm& form) : form_(form) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    try {
      if (event->type() == QEvent::ApplicationStateChange) {
        const Qt::ApplicationState state =
            static_cast<QApplicationStateChangeEvent*>(event)->applicationState();
        if (state == Qt::ApplicationActive && !active_) {
          active_ = true;
          form_.OnApplicationActivate();
        } else if (state != Qt::ApplicationActive && active_) {
          active_ = false;
          form_.OnApplicationDeactivate();
        }
      } else if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->toolTip().isEmpty()) form_.OnHintShown(widget->toolTip().toStdString());
      }
    } catch (...) {
      // The form's handlers report their own failures.
    }
    return false;
  }

 private:
  MdiForm& form_;
  bool active_ = false;
};

// The children's area.  Moving between the children by the keyboard is
// the program's keyboard layer's (Ctrl+Tab and Ctrl+F6, with the
// refusals of its editors): the area's own Ctrl+Tab switching, which
// hears every key of the application, is left out, or the two would
// each move on and the student would land back where Ctrl+Tab began.
class ChildArea final : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
      return QAbstractScrollArea::eventFilter(watched, event);
    return QMdiArea::eventFilter(watched, event);
  }
};

}  // namespace

MdiForm::MdiForm(std::string name) : Form(std::move(name)), m_(std::make_unique<MdiImpl>()) {
  m_->watch = std::make_unique<ApplicationWatch>(*this);
  FormWindow* window = Internals().window;
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  m_->area = new ChildArea(window);
  layout->addWidget(m_->area);
  // A child the area makes active by itself (a click on it) is activated
  // as the program's own choice of it is.
  QObject::connect(m_->area, &QMdiArea::subWindowActivated, m_->area, [this](QMdiSubWindow* sub) {
    if (!sub) return;
    for (Form* child : m_->children) {
      if (child->Internals().subWindow == sub) {
        if (child->Loaded()) child->Activate();
        return;
      }
    }
  });
}

MdiForm::~MdiForm() {
  m_->watch.reset();
  // Children still shown leave the area before it goes.
  for (Form* child : m_->children) {
    Form::Impl& d = child->Internals();
    if (d.subWindow) {
      d.window->setParent(nullptr);
      delete d.subWindow.data();
    }
    d.mdiParent = nullptr;
  }
}

std::vector<Form*> MdiForm::Children() const {
  std::vector<Form*> shown;
  for (Form* child : m_->children) {
    if (child->Visible()) shown.push_back(child);
  }
  return shown;
}

Form* MdiForm::ActiveChild() const {
  QMdiSubWindow* active = m_->area->activeSubWindow();
  for (Form* child : m_->children) {
    if (child->Internals().subWindow == active && active) return child;
  }
  return nullptr;
}

std::string MdiForm::CaptionWithChild() const {
  const QMdiSubWindow* active = m_->area->activeSubWindow();
  const Form* child = ActiveChild();
  if (!active || !child || !active->isMaximized() || child->Caption().empty()) return Caption();
  return Caption() + " - [" + child->Caption() + "]";
}

void MdiForm::ArrangeChildren(Arrange how) {
  QMdiArea* area = m_->area;
  const auto subs = area->subWindowList();
  switch (how) {
    case Arrange::Cascade: {
      // The toolkit's cascade sizes each window to its size hint, which a
      // form without a layout does not have: the windows would shrink to
      // their title bars.  Each keeps the area less the steps of the
      // others, stepped by a title bar, the active one last and in front.
      std::vector<QMdiSubWindow*> order;
      QMdiSubWindow* active = area->activeSubWindow();
      for (QMdiSubWindow* sub : subs) {
        if (sub->isVisible() && sub != active) order.push_back(sub);
      }
      if (active && active->isVisible()) order.push_back(active);
      if (order.empty()) break;
      const QSize size = area->viewport()->size();
      const int step = std::max(
          area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, order.front()) +
              area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, order.front()),
          8);
      // Wrap back to the corner when the steps would take more than a
      // third of the area.
      const int perRound = std::max(1, std::min(size.width(), size.height()) / 3 / step);
      const int steps = std::min(static_cast<int>(order.size()), perRound) - 1;
      const int w = std::max(size.width() - steps * step, size.width() * 2 / 3);
      const int h = std::max(size.height() - steps * step, size.height() * 2 / 3);
      for (std::size_t i = 0; i < order.size(); ++i) {
        QMdiSubWindow* sub = order[i];
        if (sub->isMinimized() || sub->isMaximized()) sub->showNormal();
        const int k = static_cast<int>(i) % perRound;
        sub->setGeometry(k * step, k * step, w, h);
        sub->raise();
      }
      area->setActiveSubWindow(order.back());
      break;
    }
    case Arrange::TileHorizontal:
    case Arrange::TileVertical: {
      // Side by side (vertical) or one above the other (horizontal); a
      // hidden child (a window made ahead) takes no place.
      std::vector<QMdiSubWindow*> shown;
      for (QMdiSubWindow* sub : subs) {
        if (sub->isVisible()) shown.push_back(sub);
      }
      const int n = static_cast<int>(shown.size());
      if (n == 0) break;
      const QSize size = area->viewport()->size();
      for (int i = 0; i < n; ++i) {
        if (how == Arrange::TileVertical) {
          shown[i]->setGeometry(i * size.width() / n, 0, size.width() / n, size.height());
        } else {
          shown[i]->setGeometry(0, i * size.height() / n, size.width(), size.height() / n);
        }
      }
      break;
    }
    case Arrange::ArrangeIcons: {
      // The minimised windows only, in a row along the bottom of the area
      // from its left, a row above when one is full; the others stay as
      // they are.
      const QSize size = area->viewport()->size();
      int x = 0, y = size.height();
      int rowHeight = 0;
      for (QMdiSubWindow* sub : subs) {
        if (!sub->isVisible() || !sub->isMinimized()) continue;
        const QSize icon = sub->size();
        if (x > 0 && x + icon.width() > size.width()) {
          x = 0;
          y -= rowHeight;
          rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, icon.height());
        sub->move(x, std::max(0, y - icon.height()));
        x += icon.width();
      }
      break;
    }
  }
}

void Form::PrepareMdiChild(MdiForm& parent) {
  auto& m = parent.MdiInternals();
  if (!d_->subWindow) {
    d_->mdiParent = &parent;
    d_->heldTitle = d_->window->windowTitle();
    if (!d_->heldTitle->isEmpty()) d_->window->setWindowTitle(QString());
    d_->subWindow = m.area->addSubWindow(d_->window);
    // Its own background painted, the form's paint does not paint the
    // frame around it (title bar and edges) again beneath it.
    d_->window->setAutoFillBackground(true);
    // The inner window's own menu closes it on Ctrl+W and Ctrl+F4; the
    // frame's keys would then be ambiguous and neither would act.  The
    // frame decides what those keys do.
    if (QMenu* own = d_->subWindow->systemMenu()) {
      for (QAction* action : own->actions()) action->setShortcuts({});
    }
  }
  // Listed while hidden too: the frame lets go of its children's windows
  // before its own go.  Children() names the shown ones only.
  if (std::find(m.children.begin(), m.children.end(), this) == m.children.end()) {
    m.children.push_back(this);
  }
}

void Form::MakeMdiChild(MdiForm& parent) {
  Load();
  if (!d_->loaded) return;
  PrepareMdiChild(parent);
}

void Form::ShowAsMdiChild(MdiForm& parent) {
  MakeMdiChild(parent);
  if (!d_->loaded || !d_->subWindow) return;
  auto& m = parent.MdiInternals();
  d_->window->show();
  d_->subWindow->show();
  if (d_->heldTitle) {
    // Laid out first, then titled.
    QCoreApplication::sendPostedEvents(d_->subWindow, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(d_->window, QEvent::LayoutRequest);
    const QString title = *std::exchange(d_->heldTitle, std::nullopt);
    if (!title.isEmpty()) d_->window->setWindowTitle(title);
  }
  m.area->setActiveSubWindow(d_->subWindow);
  Activate();
}

void Form::PaintAroundNow() {
  QWidget* inner = d_->window;
  if (!d_->subWindow || !d_->subWindow->isVisible() || !inner || !inner->updatesEnabled()) return;
  inner->setUpdatesEnabled(false);
  // What Qt queued for the widgets just shown comes first; the updates of
  // their show would paint the frame whole once more after this.
  TakeInQueuedLayout();
  // With whatever else the parent's window has to paint.
  PaintSubWindowWhole(*d_->subWindow, [this] { d_->subWindow->repaint(); });
  inner->setUpdatesEnabled(true);  // asks for the form's own paint
}

}  // namespace zt::forms
