// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/framewindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <vector>

#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/form_p.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"

namespace zt::forms {
namespace {

class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Start(); }
};

TEST_F(FrameWindowTest, DockedControlsLeaveTheDocumentAreaBetweenThem) {
  MdiForm frame("frmFrame");
  auto& top = frame.Add<Frame>("pctTop");
  auto& bottom = frame.Add<StatusBar>("sbr");
  auto& right = frame.Add<Frame>("pctRight");
  DockControl(frame, top, Dock::Top, 600);
  DockControl(frame, bottom, Dock::Bottom, 375);
  DockControl(frame, right, Dock::Right, 2040);
  frame.Resize(9000, 6000);
  frame.Show();
  Runtime::DoEvents();
  EXPECT_EQ(top.Top(), 0);
  EXPECT_EQ(top.Height(), 600);
  EXPECT_EQ(top.Width(), frame.Width());
  EXPECT_EQ(bottom.Top() + bottom.Height(), frame.Height());
  EXPECT_EQ(right.Width(), 2040);
  EXPECT_EQ(right.Left() + right.Width(), frame.Width());
  EXPECT_GE(right.Top(), 600);

  SetDockedExtent(top, Dock::Top, 900);
  Runtime::DoEvents();
  EXPECT_EQ(top.Height(), 900);
  EXPECT_GE(right.Top(), 900);
}

TEST_F(FrameWindowTest, ChildWindowsAreKeptInsideAShrunkenDocumentArea) {
  MdiForm frame("frmFrame");
  auto& top = frame.Add<Frame>("pctTop");
  auto& bottom = frame.Add<StatusBar>("sbr");
  DockControl(frame, top, Dock::Top, 600);
  DockControl(frame, bottom, Dock::Bottom, 375);
  frame.Resize(9000, 6000);
  frame.Show();
  Runtime::DoEvents();
  Form tall("frmTall"), low("frmLow"), small("frmSmall");
  for (Form* f : {&tall, &low, &small}) f->ShowAsMdiChild(frame);
  int32_t left = 0, areaTop = 0, right = 0, areaBottom = 0;
  ASSERT_TRUE(DocumentAreaOnScreen(frame, left, areaTop, right, areaBottom));
  const int32_t area = areaBottom - areaTop;
  // One fills the area, one stands too tall, one is small and high up.
  tall.Move(0, 0);
  SetOuterSize(tall, 6000, area);
  low.Move(300, 300);
  SetOuterSize(low, 6000, area + 1200);
  small.Move(600, 0);
  SetOuterSize(small, 3000, 1500);
  Runtime::DoEvents();

  SetDockedExtent(top, Dock::Top, 1800);  // a bar shown above the area
  KeepChildrenInDocumentArea(frame);
  Runtime::DoEvents();
  ASSERT_TRUE(DocumentAreaOnScreen(frame, left, areaTop, right, areaBottom));
  const int32_t shrunk = areaBottom - areaTop;
  ASSERT_LT(shrunk, area);
  const int32_t pixel = 15;  // rounding of twips to pixels and back
  for (Form* f : {&tall, &low}) {
    SCOPED_TRACE(f->Name());
    // The outer size counts the frame of a top-level window once more.
    const FrameMetrics m = MeasureFrame(*f);
    const int32_t bottom =
        f->Top() + OuterHeight(*f) -
        static_cast<int32_t>((2 * m.borderY + m.caption) * Runtime::TwipsPerPixelY());
    EXPECT_LE(bottom, shrunk + pixel);
    EXPECT_GE(bottom, shrunk - pixel);  // no shorter than it must
  }
  EXPECT_EQ(tall.Top(), 0);
  EXPECT_EQ(low.Top(), 300);
  EXPECT_EQ(OuterHeight(small), 1500);  // a window that fits is left alone
  // One window placed taller than the area is fitted on its own.
  SetOuterSize(small, 3000, shrunk + 3000);
  KeepInDocumentArea(small);
  const FrameMetrics m = MeasureFrame(small);
  EXPECT_LE(small.Top() + OuterHeight(small) -
                static_cast<int32_t>((2 * m.borderY + m.caption) * Runtime::TwipsPerPixelY()),
            shrunk + pixel);
}

// Places inside a child window are its place in the document area plus
// the frame the area draws around it, whatever the window manager draws
// around the main window.
TEST_F(FrameWindowTest, AChildsFrameIsWhatTheDocumentAreaDrawsAroundIt) {
  MdiForm frame("frmFrame");
  frame.Resize(9000, 6000);
  frame.Show();
  Runtime::DoEvents();
  EXPECT_FALSE(MeasureChildFrame(frame).measured);
  Form child("frmChild");
  child.ShowAsMdiChild(frame);
  child.Move(600, 300);
  SetOuterSize(child, 4000, 3000);
  Runtime::DoEvents();
  const FrameMetrics m = MeasureChildFrame(frame);
  ASSERT_TRUE(m.measured);
  const QPoint area = frame.MdiInternals().area->viewport()->mapToGlobal(QPoint(0, 0));
  const QPoint client = child.Internals().window->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(client.x() - area.x(), static_cast<int>(child.Left() / Runtime::TwipsPerPixelX()) + m.borderX);
  EXPECT_EQ(client.y() - area.y(),
            static_cast<int>(child.Top() / Runtime::TwipsPerPixelY()) + m.caption + m.borderY);
  SetWindowState(child, WindowState::Maximized);
  Runtime::DoEvents();
  EXPECT_FALSE(MeasureChildFrame(frame).measured);  // no frame drawn
}

TEST_F(FrameWindowTest, WindowStateAndResizeEvents) {
  int resized = 0, painted = 0;
  MdiForm frame("frmFrame");
  WatchFrame(frame, [&] { ++resized; }, [&] { ++painted; });
  frame.Resize(6000, 4000);
  frame.Show();
  Runtime::DoEvents();
  EXPECT_GT(resized, 0);
  frame.Refresh();
  Runtime::DoEvents();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(GetWindowState(frame), WindowState::Normal);
  const int before = resized;
  SetWindowState(frame, WindowState::Maximized);
  Runtime::DoEvents();
  EXPECT_EQ(GetWindowState(frame), WindowState::Maximized);
  EXPECT_GT(resized, before);
  SetWindowState(frame, WindowState::Minimized);
  EXPECT_EQ(GetWindowState(frame), WindowState::Minimized);
  SetWindowState(frame, WindowState::Normal);
  EXPECT_EQ(GetWindowState(frame), WindowState::Normal);
  // Offscreen there is no real frame: the fixed metrics stand in.
  const FrameMetrics m = MeasureFrame(frame);
  EXPECT_FALSE(m.measured);
  SetOuterSize(frame, 7000, 5000);
  Runtime::DoEvents();
  EXPECT_NEAR(OuterWidth(frame), 7000, Runtime::TwipsPerPixelX());
  EXPECT_NEAR(OuterHeight(frame), 5000, Runtime::TwipsPerPixelY());
}

// The frame's load maximises it before it is shown, and its first
// activation (inside Show) places the documents the command line named:
// they take their share of the size the window has once shown, not of
// the size it had before.
TEST_F(FrameWindowTest, AWindowMaximisedBeforeItIsShownHasItsSizeAtOnce) {
  MdiForm frame("frmFrame");
  frame.Resize(6000, 4000);
  SetWindowState(frame, WindowState::Maximized);
  frame.Show();
  const int32_t widthAtActivation = OuterWidth(frame), heightAtActivation = OuterHeight(frame);
  Runtime::DoEvents();
  EXPECT_EQ(GetWindowState(frame), WindowState::Maximized);
  EXPECT_GT(OuterWidth(frame), 6000 + 1500);
  // Within the frame the window system draws, which is not known before.
  const int32_t frameSlack = static_cast<int32_t>(16 * Runtime::TwipsPerPixelX());
  EXPECT_NEAR(widthAtActivation, OuterWidth(frame), frameSlack);
  EXPECT_NEAR(heightAtActivation, OuterHeight(frame), 2 * frameSlack);
}

// A release over a panel is one release of the bar: the program's handler
// (which opens a menu) runs once, not once for the panel and again for
// the bar beneath it.
TEST_F(FrameWindowTest, AReleaseOverAPanelReachesTheBarOnce) {
  Form form("frmStatus");
  auto& bar = form.Add<StatusBar>("sbr");
  bar.AddPanel("status", PanelAutoSize::Spring);
  bar.AddPanel("page");
  std::vector<int> released;
  bar.MouseUp = [&](int button) { released.push_back(button); };
  form.Show();
  QWidget* panel = bar.Internals().widget->findChild<QWidget*>("status");
  ASSERT_NE(panel, nullptr);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)),
                 Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(panel, &up);
  EXPECT_EQ(released, (std::vector<int>{2}));
}

TEST_F(FrameWindowTest, StatusBarPanelsByKey) {
  Form form("frmStatus");
  auto& bar = form.Add<StatusBar>("sbr");
  bar.AddPanel("status", PanelAutoSize::Spring);
  bar.AddPanel("page");
  EXPECT_THROW(bar.AddPanel("PAGE"), zt::Error);
  bar.SetPanelText("Status", "Ready");
  EXPECT_EQ(bar.PanelText("status"), "Ready");
  bar.SetPanelAutoSize("status", PanelAutoSize::Contents);
  EXPECT_EQ(bar.GetPanelAutoSize("status"), PanelAutoSize::Contents);
  EXPECT_EQ(bar.PanelText("status"), "Ready");
  EXPECT_EQ(bar.PanelCount(), 2);
  std::vector<int> released;
  bar.MouseUp = [&](int button) { released.push_back(button); };
  form.Show();
  QWidget* w = bar.Internals().widget;
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                 Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &up);
  EXPECT_EQ(released, (std::vector<int>{2}));
  // A hidden panel leaves its room to the spring panel, through a change
  // of its sizing too.
  bar.SetPanelAutoSize("status", PanelAutoSize::Spring);
  Runtime::DoEvents();
  auto* status = w->findChild<QWidget*>("status");
  auto* page = w->findChild<QWidget*>("page");
  ASSERT_TRUE(status && page);
  const int before = status->width();
  bar.SetPanelVisible("page", false);
  bar.SetPanelAutoSize("page", PanelAutoSize::Contents);
  Runtime::DoEvents();
  EXPECT_FALSE(bar.PanelVisible("page"));
  EXPECT_FALSE(page->isVisible());
  EXPECT_GT(status->width(), before);
  // Sized to its text, it shows only while it has some.
  bar.SetPanelVisible("page", true);
  Runtime::DoEvents();
  EXPECT_FALSE(page->isVisible());
  bar.SetPanelText("page", "Page 1");
  Runtime::DoEvents();
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(bar.PanelVisible("page"));
  bar.SetPanelText("page", "");
  EXPECT_FALSE(page->isVisible());
  try {
    bar.PanelText("asr");
    FAIL();
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 35601);
  }
}

}  // namespace
}  // namespace zt::forms
