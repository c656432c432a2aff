// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/framewindow.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Carries out window state, outside size, event watching and docking for a form, all of it on the
// form's top widget: its own window or, for an MDI child, the frame around it. Outside sizes are
// that widget's pixels plus what MeasureFrame returns, converted to or from twips in the same
// call. Resize and first-paint callbacks run from an event filter that the form's window owns.
// Docking rearranges the box layout of an MDI parent around its document area; children that then
// reach below the area are shortened or moved up.
QWidget* Top(const Form& form) { return form.Internals().TopWidget(); }

class FrameWatcher final : public QObject {
 public:
  FrameWatcher(Form& form, std::function<void()> resized, std::function<void()> firstPaint)
      : QObject(form.Internals().window), form_(form), resized_(std::move(resized)),
        firstPaint_(std::move(firstPaint)) {}
  // A replaced watcher lives on until its deferred deletion, and on an MDI parent it may still
  // filter the document area's viewport. With both callbacks empty, whatever it sees there runs
  // nothing.
  void Disarm() {
    resized_ = nullptr;
    firstPaint_ = nullptr;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter also sits on an MDI parent's viewport: a paint from there counts as the first
    // paint, but its resizes are not the form's.
    const bool own = watched == form_.Internals().window;
    switch (event->type()) {
      case QEvent::Resize:
        if (!own) break;
        [[fallthrough]];
      case QEvent::WindowStateChange:
        if (own && resized_) zt::Guard(form_.Name() + "::Form_Resize()", resized_);
        break;
      case QEvent::Paint:
        if (!painted_) {
          // Set before the callback runs, so a paint that the callback itself brings about cannot
          // run it a second time.
          painted_ = true;
          if (firstPaint_) zt::Guard(form_.Name() + "::Form_Paint()", firstPaint_);
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  Form& form_;
  std::function<void()> resized_;
  std::function<void()> firstPaint_;
  bool painted_ = false;
};

// The document area with the right-hand holders beside it.
QHBoxLayout* RightRow(MdiForm& frame) {
  QMdiArea* area = frame.MdiInternals().area;
  auto* outer = static_cast<QBoxLayout*>(frame.Internals().window->layout());
  // A row made by an earlier call is known by its holding the area, so all right-hand controls
  // share one row.
  for (int i = 0; i < outer->count(); ++i) {
    if (auto* row = qobject_cast<QHBoxLayout*>(outer->itemAt(i)->layout())) {
      if (row->indexOf(area) >= 0) return row;
    }
  }
  // The index is taken before the area leaves the layout, so the new row gets the same place: with
  // two bars on top the area is at 2, and so is the row. Stretch 1 on both levels gives the area
  // the space the fixed-size controls leave.
  const int at = outer->indexOf(area);
  outer->removeWidget(area);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(area, 1);
  outer->insertLayout(at, row, 1);
  return row;
}

// Once RightRow has wrapped the area it is no longer a direct item of the outer layout, so nested
// layouts are looked into as well. When it is not found, the result is the end of the layout.
int IndexOfArea(QBoxLayout* outer, QMdiArea* area) {
  for (int i = 0; i < outer->count(); ++i) {
    QLayoutItem* item = outer->itemAt(i);
    if (item->widget() == area) return i;
    if (item->layout() && item->layout()->indexOf(area) >= 0) return i;
  }
  return outer->count();
}

}  // namespace

bool OnScreen(const Form& form) {
  const QWidget* w = form.Internals().window;
  if (!w || !w->isVisible()) return false;
  // Qt still calls a minimised window visible, hence the separate test. It is made twice because
  // an MDI child can be minimised in its parent, or be in a parent that is itself minimised.
  const auto minimised = [](const QWidget* x) { return (x->windowState() & Qt::WindowMinimized) != 0; };
  return !minimised(Top(form)) && !minimised(w->window());
}

WindowState GetWindowState(const Form& form) {
  const Qt::WindowStates s = Top(form)->windowState();
  // Tested first because a window minimised from the maximised state can carry both flags.
  if (s & Qt::WindowMinimized) return WindowState::Minimized;
  if (s & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void SetWindowState(Form& form, WindowState state) {
  QWidget* w = Top(form);
  Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == WindowState::Minimized) s |= Qt::WindowMinimized;
  if (state == WindowState::Maximized) s |= Qt::WindowMaximized;
  // Read before the state changes. An MDI child is no window of its own and is left to its parent.
  const bool firstShowMaximized = state == WindowState::Maximized && w->isWindow() && !w->isVisible();
  w->setWindowState(s);
  if (!firstShowMaximized) return;
  // A window maximised before it is shown has that size at once, as its
  // load and first activation expect: the window manager applies the
  // state only after the window is mapped, and what is placed inside it
  // before then would take its share of a window still at its old size.
  // Its frame is not known before it is shown; the typical one stands in.
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const FrameMetrics m;
  const QRect area = screen->availableGeometry();
  // With the typical frame, an available area of 1920 by 1040 gives 1912 by 1009 (1040 - 8 - 23).
  w->resize(std::max(area.width() - 2 * m.borderX, 1),
            std::max(area.height() - 2 * m.borderY - m.caption, 1));
}

void Unminimize(Form& form) {
  QWidget* w = Top(form);
  const Qt::WindowStates s = w->windowState();
  if (s & Qt::WindowMinimized) w->setWindowState(s & ~Qt::WindowMinimized);
}

void BringToFront(Form& form) { Top(form)->raise(); }

FrameMetrics MeasureFrame(const Form& form) {
  FrameMetrics m;
  QWidget* w = Top(form);
  if (QLayout* l = form.Internals().window->layout(); l && l->menuBar() && !l->menuBar()->isHidden()) {
    QWidget* bar = l->menuBar();
    // Before the window is shown the bar has no laid-out height yet, so its size hint stands in.
    m.menu = bar->isVisible() ? bar->height() : bar->sizeHint().height();
  }
  if (QGuiApplication::platformName() != "xcb" || !w->isVisible()) return m;
  const QRect outer = w->frameGeometry();
  const QRect inner = w->geometry();
  const int left = inner.left() - outer.left();
  const int top = inner.top() - outer.top();
  const int bottom = outer.bottom() - inner.bottom();
  // Offsets that are negative, or zero at both left and top, describe no usable frame; the typical
  // values stay and measured remains false.
  if (left < 0 || top < 0 || bottom < 0 || (left == 0 && top == 0)) return m;
  m.borderX = left;
  m.borderY = bottom;
  // The border above the caption is taken to be as thick as the bottom one: 30 pixels on top and 5
  // below give a caption of 25.
  m.caption = top - bottom;
  m.measured = true;
  return m;
}

int32_t OuterWidth(const Form& form) {
  const FrameMetrics m = MeasureFrame(form);
  return PixelsToTwipsX(Top(form)->width() + 2 * m.borderX);
}

int32_t OuterHeight(const Form& form) {
  const FrameMetrics m = MeasureFrame(form);
  // The menu bar lies inside the widget's height, so m.menu is not added.
  return PixelsToTwipsY(Top(form)->height() + 2 * m.borderY + m.caption);
}

void SetOuterSize(Form& form, int32_t width, int32_t height) {
  const FrameMetrics m = MeasureFrame(form);
  const int w = TwipsToPixelsX(width) - 2 * m.borderX;
  const int h = TwipsToPixelsY(height) - 2 * m.borderY - m.caption;
  // An outside size smaller than the frame still leaves one pixel each way.
  Top(form)->resize(std::max(w, 1), std::max(h, 1));
}

void WatchFrame(Form& form, std::function<void()> resized, std::function<void()> firstPaint) {
  QWidget* window = form.Internals().window;
  // No meta-object here: the watcher is found by its type among the
  // window's direct children.
  for (QObject* child : window->children()) {
    if (auto* old = dynamic_cast<FrameWatcher*>(child)) {
      window->removeEventFilter(old);
      // Deferred deletion leaves the child list unchanged while this loop walks it.
      old->deleteLater();
      old->Disarm();
    }
  }
  // The new watcher starts unpainted, so firstPaint runs at the next paint even if the window was
  // painted before.
  auto* watcher = new FrameWatcher(form, std::move(resized), std::move(firstPaint));
  window->installEventFilter(watcher);
  // The document area covers an MDI parent's own window, which then gets
  // no paint of its own.
  if (auto* mdi = dynamic_cast<MdiForm*>(&form)) {
    mdi->MdiInternals().area->viewport()->installEventFilter(watcher);
  }
}

void DockControl(MdiForm& frame, Control& control, Dock side, int32_t extent) {
  QWidget* widget = control.Internals().widget;
  QMdiArea* area = frame.MdiInternals().area;
  auto* outer = static_cast<QBoxLayout*>(frame.Internals().window->layout());
  switch (side) {
    // Inserted directly before the area, so a second top control comes below the first.
    case Dock::Top: outer->insertWidget(IndexOfArea(outer, area), widget); break;
    case Dock::Bottom: outer->addWidget(widget); break;
    case Dock::Right: RightRow(frame)->addWidget(widget); break;
  }
  SetDockedExtent(control, side, extent);
  // Joining the layout can give the widget a new parent, which hides it in Qt, so its visibility
  // is set explicitly afterwards.
  widget->setVisible(control.Visible());
}

bool DocumentAreaOnScreen(const MdiForm& frame, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom) {
  const QMdiArea* area = frame.MdiInternals().area;
  if (!area || !area->isVisible()) return false;
  const QPoint origin = area->mapToGlobal(QPoint(0, 0));
  left = PixelsToTwipsX(origin.x());
  top = PixelsToTwipsY(origin.y());
  // The right and bottom edges are exclusive: an origin of 10 and a width of 800 give 810 before
  // conversion.
  right = PixelsToTwipsX(origin.x() + area->width());
  bottom = PixelsToTwipsY(origin.y() + area->height());
  return true;
}

FrameMetrics MeasureChildFrame(const MdiForm& frame) {
  FrameMetrics m;
  const QMdiArea* area = frame.MdiInternals().area;
  if (!area) return m;
  for (const QMdiSubWindow* sub : area->subWindowList()) {
    // Only a normal child shows the usual margins; the first one found speaks for the rest.
    if (sub->isMaximized() || sub->isMinimized()) continue;
    // The child's form sits inside the margins the frame leaves.
    const QMargins g = sub->contentsMargins();
    m.borderX = g.left();
    m.borderY = g.bottom();
    m.caption = g.top() - g.bottom();
    m.measured = true;
    break;
  }
  return m;
}

namespace {
void KeepInArea(QMdiArea& area, QMdiSubWindow& sub) {
  const int areaHeight = area.viewport()->height();
  if (areaHeight <= 0 || !sub.isVisible() || sub.isMaximized() || sub.isMinimized()) return;
  const QRect g = sub.geometry();
  if (g.y() + g.height() <= areaHeight) return;
  // Capped at the area's height, so that top below cannot become negative.
  const int shortest = std::min(sub.minimumSizeHint().height(), areaHeight);
  // In an area 600 high, a child at 300 with height 400 is cut to 300 and stays put. One at 550
  // that needs at least 120 gets 120 and moves up to 480.
  const int height = std::max(areaHeight - std::max(g.y(), 0), shortest);
  const int top = std::min(std::max(g.y(), 0), areaHeight - height);
  sub.setGeometry(g.x(), top, g.width(), height);
}
}  // namespace

void KeepChildrenInDocumentArea(MdiForm& frame) {
  QMdiArea* area = frame.MdiInternals().area;
  if (!area) return;
  // The docked extents change the area at the next layout pass: take its
  // size as that pass leaves it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QMdiSubWindow* sub : area->subWindowList()) KeepInArea(*area, *sub);
}

void KeepInDocumentArea(Form& child) {
  Form::Impl& d = child.Internals();
  if (!d.mdiParent || !d.subWindow) return;
  if (QMdiArea* area = d.mdiParent->MdiInternals().area) KeepInArea(*area, *d.subWindow);
}

void SetDockedExtent(Control& control, Dock side, int32_t extent) {
  QWidget* widget = control.Internals().widget;
  if (side == Dock::Right) {
    widget->setFixedWidth(std::max(TwipsToPixelsX(extent), 0));
  } else {
    // The size is fixed so the layout cannot stretch the control; a negative extent counts as
    // zero.
    widget->setFixedHeight(std::max(TwipsToPixelsY(extent), 0));
  }
}

}  // namespace zt::forms
