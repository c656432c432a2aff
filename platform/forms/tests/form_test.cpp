// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <malloc.h>

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QExposeEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/form_p.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/mdiform_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"
#include "platform/forms/userinput.h"

namespace zt::forms {
namespace {

// A dialog with OK (default) and Cancel (cancel) that records its events.
class TestDialog : public Form {
 public:
  TestDialog() : Form("frmTest") {
    SetBorderStyle(BorderStyle::FixedDialog);
    Resize(4500, 3000);
    txtName.Move(120, 120, 3000, 315);
    cmdOK.Move(120, 2000, 1215, 375);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdCancel.Move(1500, 2000, 1215, 375);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdOK.Click = [this] {
      events.push_back("OK");
      Unload();
    };
    cmdCancel.Click = [this] {
      events.push_back("Cancel");
      Unload();
    };
    txtName.GotFocus = [this] { events.push_back("txtName.GotFocus"); };
  }
  void OnLoad() override { events.push_back("Load"); }
  void OnActivate() override { events.push_back("Activate"); }
  void OnQueryUnload(bool& cancel, int mode) override {
    events.push_back("QueryUnload " + std::to_string(mode));
    cancel = refuseUnload;
  }
  void OnUnload() override { events.push_back("Unload"); }

  TextBox& txtName = Add<TextBox>("txtName");
  CommandButton& cmdOK = Add<CommandButton>("cmdOK");
  CommandButton& cmdCancel = Add<CommandButton>("cmdCancel");
  std::vector<std::string> events;
  bool refuseUnload = false;
};

// A sanitizer brings its own allocator, which the C library's settings do
// not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZT_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZT_OWN_ALLOCATOR 1
#endif

// A page-sized block is taken from the heap and, freed, kept for the next
// page, instead of a fresh mapping of zeroed memory each time.
TEST(FormTest, PageSizedBlocksComeFromTheHeapAndAreKeptForTheNextPage) {
#ifdef ZT_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator keeps its own blocks";
#endif
  Runtime::Start();
  constexpr std::size_t kPage = 2550 * 3300;  // a Letter page at 300 dpi, 8 bits
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(2 * kPage);
  ASSERT_NE(block, nullptr);
  static_cast<char*>(block)[kPage] = 1;
  EXPECT_EQ(mallinfo2().hblks, before.hblks);  // no mapping of its own
  std::free(block);
  EXPECT_GE(mallinfo2().fordblks, 2 * kPage);  // still the process's
}

TEST(FormTest, GeometryRoundTripsInTwips) {
  TestDialog f;
  const int tpp = Runtime::TwipsPerPixelX();
  ASSERT_GT(tpp, 0);
  EXPECT_EQ(f.Width(), 4500 / tpp * tpp);
  EXPECT_EQ(f.txtName.Left(), 120);
  EXPECT_EQ(f.txtName.Width(), 3000);
  EXPECT_NEAR(f.cmdOK.Top(), 2000, tpp);  // whole pixels
  EXPECT_EQ(PixelsToTwipsX(TwipsToPixelsX(1440)), 1440);
}

// Each way of closing a modal dialog ends Show, and each runs the button
// or the QueryUnload the user would have run.
TEST(FormTest, ModalDialogClosesByEachRoute) {
  struct Case {
    const char* name;
    std::function<void(TestDialog&)> act;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {"OK button", [](TestDialog& f) { user::Press(f.cmdOK); }, {"OK", "QueryUnload 1", "Unload"}},
      {"Enter", [](TestDialog& f) { user::PressKey(f, 13); }, {"OK", "QueryUnload 1", "Unload"}},
      {"Esc", [](TestDialog& f) { user::PressKey(f, 27); },
       {"Cancel", "QueryUnload 1", "Unload"}},
      {"close box", [](TestDialog& f) { user::CloseBox(f); }, {"QueryUnload 0", "Unload"}},
      {"nothing done", [](TestDialog&) {}, {"QueryUnload 0", "Unload"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDialog f;
    DialogScript script;
    script.OnModal([&](Form&) { c.act(f); });
    f.Show(true);
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.Loaded());
    ASSERT_GE(f.events.size(), 2u + c.tail.size());
    EXPECT_EQ(f.events[0], "Load");
    EXPECT_EQ(f.events[1], "Activate");
    const std::vector<std::string> tail(f.events.end() - c.tail.size(), f.events.end());
    EXPECT_EQ(tail, c.tail);
  }
}

TEST(FormTest, DisabledDefaultButtonIgnoresEnterAndPress) {
  TestDialog f;
  DialogScript script;
  script.OnModal([&](Form&) {
    f.cmdOK.SetEnabled(false);
    EXPECT_FALSE(user::Press(f.cmdOK));
    user::PressKey(f, 13);
    EXPECT_TRUE(f.Visible());
    user::Press(f.cmdCancel);
  });
  f.Show(true);
  EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "OK"), 0);
  EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "Cancel"), 1);
}

// A dialog that goes away takes the keyboard with it: the box that had the
// focus loses it to no other control, so its LostFocus (which checks what
// the box holds, and may say so) does not run as Esc, Enter or the code
// closes the form.  Moving to another control still runs it.
TEST(FormTest, ClosingAFormRunsNoLostFocus) {
  struct Case {
    const char* name;
    std::function<void(TestDialog&)> act;
    int lost;
  };
  const std::vector<Case> cases = {
      {"Esc", [](TestDialog&) { user::PressKeyAtFocus(27); }, 0},
      {"Enter", [](TestDialog&) { user::PressKeyAtFocus(13); }, 0},
      {"hidden by code", [](TestDialog& f) { f.Hide(); }, 0},
      {"focus moved, then Esc", [](TestDialog& f) {
         user::Focus(f.cmdOK);
         user::PressKeyAtFocus(27);
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDialog f;
    int lost = 0;
    f.txtName.LostFocus = [&] { ++lost; };
    DialogScript script;
    script.OnModal([&](Form&) {
      user::Focus(f.txtName);
      c.act(f);
    });
    f.Show(true);
    EXPECT_EQ(lost, c.lost);
  }
}

TEST(FormTest, QueryUnloadCanRefuseTheCloseBox) {
  TestDialog f;
  DialogScript script;
  script.OnModal([&](Form&) {
    f.refuseUnload = true;
    user::CloseBox(f);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Loaded());
    f.refuseUnload = false;
    user::CloseBox(f);
  });
  f.Show(true);
  EXPECT_FALSE(f.Loaded());
}

// A modal dialog opened while a modeless window stays on top (the Replace
// window) stands above that window while it is modal, and only then.
TEST(FormTest, AModalWindowStandsAboveATopmostWindowWhileItIsModal) {
  auto onTop = [](Form& f) {
    return f.Internals().window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  Form tool("frmTool");
  tool.SetTopmost(true);
  for (bool toolShown : {true, false}) {
    SCOPED_TRACE(toolShown);
    if (toolShown)
      tool.Show();
    else
      tool.Hide();
    TestDialog f;
    DialogScript script;
    bool whileModal = false;
    script.OnModal([&](Form&) {
      whileModal = onTop(f);
      user::Press(f.cmdCancel);
    });
    f.Show(true);
    EXPECT_EQ(whileModal, toolShown);
    EXPECT_FALSE(onTop(f)) << "not after it closed";
    EXPECT_FALSE(f.Topmost());
  }
  EXPECT_TRUE(onTop(tool));
}

TEST(FormTest, ModalFormCannotBeShownTwice) {
  TestDialog f;
  DialogScript script;
  int error = 0;
  script.OnModal([&](Form&) {
    try {
      f.Show(true);
    } catch (const zt::Error& e) {
      error = e.Number();
    }
  });
  f.Show(true);
  EXPECT_EQ(error, 400);
}

TEST(FormTest, UnscriptedModalFailsInsteadOfBlocking) {
  TestDialog f;
  DialogScript script;
  EXPECT_THROW(f.Show(true), zt::Error);
  EXPECT_FALSE(f.Visible());
}

TEST(FormTest, ScriptTypesIntoBoxAndFocusFires) {
  TestDialog f;
  DialogScript script;
  std::string typed;
  script.OnModal([&](Form&) {
    user::Type(f.txtName, "anna");
    typed = f.txtName.Text();
    user::Press(f.cmdOK);
  });
  f.Show(true);
  EXPECT_EQ(typed, "anna");
  EXPECT_NE(std::find(f.events.begin(), f.events.end(), "txtName.GotFocus"), f.events.end());
}

TEST(FormTest, FailingHandlerIsReportedUnderItsName) {
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  TestDialog f;
  f.cmdOK.Click = [] { throw zt::Error(13, "Type mismatch"); };
  f.cmdOK.SetValue(true);
  zt::SetReporter(nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "frmTest::cmdOK_Click()");
}

// A frame shown with two dialogs in it, the second the active one.
struct TwoMdiChildren {
  TwoMdiChildren() {
    frame.Resize(9000, 6000);
    frame.Show();
    a.ShowAsMdiChild(frame);
    b.ShowAsMdiChild(frame);
  }
  MdiForm frame{"frmMDI"};
  TestDialog a, b;
};

TEST(FormTest, MdiChildrenLiveInTheParent) {
  TwoMdiChildren f;
  MdiForm& frame = f.frame;
  TestDialog &a = f.a, &b = f.b;
  EXPECT_TRUE(a.IsMdiChild());
  EXPECT_EQ(frame.Children().size(), 2u);
  EXPECT_EQ(frame.ActiveChild(), &b);
  frame.ArrangeChildren(Arrange::TileVertical);
  EXPECT_EQ(a.Top(), b.Top());
  EXPECT_LT(a.Left(), b.Left());
  b.Unload();
  EXPECT_EQ(frame.Children().size(), 1u);
}

// A child the area switches to by itself (a click, its next-window call) hears
// its activation once; one the program activates becomes the area's
// active child.
TEST(FormTest, MdiChildActivationFollowsTheArea) {
  TwoMdiChildren f;
  MdiForm& frame = f.frame;
  TestDialog &a = f.a, &b = f.b;
  a.events.clear();
  b.events.clear();
  QMdiArea* area = frame.MdiInternals().area;
  area->setActiveSubWindow(area->subWindowList().front());
  EXPECT_EQ(frame.ActiveChild(), &a);
  EXPECT_EQ(a.events, std::vector<std::string>{"Activate"});
  area->activateNextSubWindow();
  EXPECT_EQ(frame.ActiveChild(), &b);
  EXPECT_EQ(b.events, std::vector<std::string>{"Activate"});
  a.Activate();
  EXPECT_EQ(frame.ActiveChild(), &a);
  EXPECT_EQ(a.events, (std::vector<std::string>{"Activate", "Activate"}));
  EXPECT_EQ(b.events, std::vector<std::string>{"Activate"});
}

// The frame's activation (the window manager's, once a dialog closes)
// reaches every child: only the area's active one hears it; the others
// taking it in turn would each be activated and the area repainted.
TEST(FormTest, TheFrameActivationActivatesOnlyTheActiveChild) {
  TwoMdiChildren f;
  MdiForm& frame = f.frame;
  TestDialog &a = f.a, &b = f.b;
  frame.Activate();  // the frame was the last activated, as after a dialog
  a.events.clear();
  b.events.clear();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(frame.Internals().window, &activate);
  EXPECT_EQ(frame.ActiveChild(), &b);
  EXPECT_TRUE(a.events.empty());
  EXPECT_EQ(b.events, std::vector<std::string>{"Activate"});
}

// The keyboard handed back to the frame once a dialog shown over the
// active child closes (or a message box, or another program): the child
// stays the active form and hears no second Activate, so what it holds
// selected stays selected.
TEST(FormTest, TheActiveChildIsNotActivatedAgainWhenTheFrameGetsTheKeyboardBack) {
  TwoMdiChildren f;
  MdiForm& frame = f.frame;
  TestDialog& b = f.b;
  b.Activate();
  Runtime::DoEvents();  // the window system's activations of the showing
  b.events.clear();
  {
    DialogScript script;
    script.OnModal([](Form& d) { d.Unload(); });
    TestDialog dialog;
    dialog.Show(true);
  }
  Runtime::DoEvents();
  EXPECT_TRUE(b.events.empty());
  frame.SimulateWindowActivation();
  EXPECT_TRUE(b.events.empty());
  frame.SimulateWindowActivation();  // back from another program
  EXPECT_TRUE(b.events.empty());
  // Another window of the program taking the activation still counts.
  TestDialog other;
  other.Show();
  frame.SimulateWindowActivation();
  EXPECT_EQ(b.events, std::vector<std::string>{"Activate"});
}

// A control with the keyboard hidden while another window has the
// activation (a message box answered, then the control put away) leaves
// the keyboard in its own form: the frame activated again keeps that
// child, not the window whose control comes next in the frame.
TEST(FormTest, AHiddenControlLeavesTheKeyboardInItsOwnChild) {
  TwoMdiChildren f;
  MdiForm& frame = f.frame;
  TestDialog &a = f.a, &b = f.b;
  a.Activate();
  Runtime::DoEvents();
  user::Focus(a.cmdCancel);
  TestDialog other;
  other.Show();
  Runtime::DoEvents();
  a.cmdCancel.SetVisible(false);
  other.Unload();
  frame.Activate();
  Runtime::DoEvents();
  EXPECT_EQ(frame.ActiveChild(), &a);
  EXPECT_NE(frame.ActiveChild(), &b);
}

// A child made in the frame and placed before it is shown keeps its size
// and place once shown, and its caption, whenever it was set, reads back
// and titles its sub-window once it is shown.
TEST(FormTest, AChildPlacedBeforeItIsShownKeepsItsPlaceAndCaption) {
  MdiForm frame("frmMDI");
  frame.Resize(12000, 9000);
  frame.Show();
  struct Case {
    const char* what;
    const char* before;  // set before it is made a child
    const char* between;  // set while it is made and not yet shown
    const char* shown;
  } cases[] = {
      {"set before", "Page one", nullptr, "Page one"},
      {"changed between", "Page one", "Page two", "Page two"},
      {"set between", "", "Page three", "Page three"},
      {"cleared between", "Page one", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form child("frmChildDoc");
    child.SetBorderStyle(BorderStyle::Sizable);
    child.SetCaption(c.before);
    child.MakeMdiChild(frame);
    EXPECT_EQ(child.Caption(), c.before);
    SetOuterSize(child, 4500, 3000);
    child.Move(600, 450);
    if (c.between) child.SetCaption(c.between);
    child.ShowAsMdiChild(frame);
    Runtime::DoEvents();
    EXPECT_EQ(std::vector<int32_t>({child.Left(), child.Top()}), std::vector<int32_t>({600, 450}));
    EXPECT_EQ(std::vector<int32_t>({OuterWidth(child), OuterHeight(child)}), std::vector<int32_t>({4500, 3000}));
    EXPECT_EQ(child.Caption(), c.shown);
    EXPECT_EQ(child.Internals().TopWidget()->windowTitle().toStdString(), c.shown);
    child.SetCaption("Later");
    EXPECT_EQ(child.Internals().TopWidget()->windowTitle().toStdString(), "Later");
    child.Unload();
  }
}

// Cascading keeps the windows usable: each one keeps most of the area,
// stepped down and right from the one before, the active one in front.
TEST(FormTest, CascadeStepsWindowsAndKeepsThemLarge) {
  MdiForm frame("frmMDI");
  frame.Resize(12000, 9000);
  frame.Show();
  Form a("frmChildDoc"), b("frmChildDoc"), c("frmChildDoc");
  for (Form* d : {&a, &b, &c}) {
    d->SetBorderStyle(BorderStyle::Sizable);
    d->Resize(3000, 2000);
    d->ShowAsMdiChild(frame);
  }
  frame.ArrangeChildren(Arrange::Cascade);
  Runtime::DoEvents();
  for (const Form* d : {&a, &b, &c}) {
    EXPECT_GT(d->Height(), frame.Height() / 2);
    EXPECT_GT(d->Width(), frame.Width() / 2);
  }
  EXPECT_LT(a.Left(), b.Left());
  EXPECT_LT(a.Top(), b.Top());
  EXPECT_LT(b.Top(), c.Top());
  EXPECT_EQ(frame.ActiveChild(), &c);
}

// Arrange Icons lines the minimised windows up along the bottom of the
// area and leaves the others where they are: it tiled every window.
TEST(FormTest, ArrangeIconsMovesTheMinimisedWindowsOnly) {
  MdiForm frame("frmMDI");
  frame.Resize(12000, 9000);
  frame.Show();
  Form a("frmChildDoc"), b("frmChildDoc"), c("frmChildDoc");
  for (Form* d : {&a, &b, &c}) {
    d->SetBorderStyle(BorderStyle::Sizable);
    d->Resize(3000, 2000);
    d->ShowAsMdiChild(frame);
  }
  a.Move(600, 600);
  SetWindowState(b, WindowState::Minimized);
  SetWindowState(c, WindowState::Minimized);
  Runtime::DoEvents();
  const int32_t left = a.Left(), top = a.Top(), width = a.Width(), height = a.Height();
  frame.ArrangeChildren(Arrange::ArrangeIcons);
  Runtime::DoEvents();
  EXPECT_EQ(GetWindowState(a), WindowState::Normal);
  EXPECT_EQ(std::vector<int32_t>({a.Left(), a.Top(), a.Width(), a.Height()}),
            std::vector<int32_t>({left, top, width, height}));
  EXPECT_EQ(GetWindowState(b), WindowState::Minimized);
  EXPECT_EQ(b.Left(), 0);
  EXPECT_GT(c.Left(), b.Left());
  EXPECT_EQ(b.Top(), c.Top());
  // At the bottom of the area: below where the normal window ends.
  EXPECT_GT(b.Top(), top + height);
}

// The frame hears the program come to the front and leave it, once each
// way, and the hints of the program's controls as they show.
TEST(FormTest, TheFrameHearsTheProgramsActivationAndItsHints) {
  struct Frame : MdiForm {
    Frame() : MdiForm("frmMDI") {}
    void OnApplicationActivate() override { heard.push_back("front"); }
    void OnApplicationDeactivate() override { heard.push_back("away"); }
    void OnHintShown(const std::string& text) override { heard.push_back("hint " + text); }
    std::vector<std::string> heard;
  } frame;
  QApplicationStateChangeEvent away(Qt::ApplicationInactive), front(Qt::ApplicationActive);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &front);
  frame.heard.clear();
  QCoreApplication::sendEvent(QCoreApplication::instance(), &front);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &front);
  CommandButton& open = frame.Add<CommandButton>("cmdOpen");
  open.SetToolTipText("Open a file");
  QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
  QCoreApplication::sendEvent(open.Internals().widget, &hint);
  EXPECT_EQ(frame.heard, (std::vector<std::string>{"away", "front", "hint Open a file"}));
}

// Controls are found by name whatever its case; of two with one name the
// first; one added after a look-up is found too.
TEST(FormTest, FindControlMatchesNamesWithoutCase) {
  Form form("frmFind");
  TextBox& first = form.Add<TextBox>("txtName");
  TextBox& second = form.Add<TextBox>("TXTNAME");
  EXPECT_EQ(form.FindControl("txtname"), &first);
  EXPECT_EQ(form.FindControl("TxtName"), &first);
  EXPECT_EQ(form.FindControl("txtOther"), nullptr);
  TextBox& later = form.Add<TextBox>("txtOther");
  EXPECT_EQ(form.FindControl("TXTOTHER"), &later);
  EXPECT_NE(&second, &first);
}

// Work held for the first paint runs from the loop after it, once, in
// the order given; what is asked after the paint runs at the loop's next
// turn, behind the calls the loop holds by then.
TEST(FormTest, FindTimerFindsAFormsTimerByItsNameWithoutCase) {
  Form form("frmTimers");
  Timer& timer = form.Add<Timer>("tmrAnnPopup");
  form.Add<TextBox>("tmrOther");
  EXPECT_EQ(form.FindTimer("TMRANNPOPUP"), &timer);
  EXPECT_EQ(form.FindTimer("tmrOther"), nullptr) << "a control is no timer";
  EXPECT_EQ(form.FindTimer("tmrNone"), nullptr);
}

TEST(FormTest, AfterFirstPaintRunsOnceTheWindowIsPainted) {
  MdiForm frame("frmMDI");
  frame.Resize(6000, 4000);
  std::vector<std::string> ran;
  frame.AfterFirstPaint([&] { ran.push_back("first"); });
  frame.AfterFirstPaint([&] { ran.push_back("second"); });
  frame.Show();
  EXPECT_TRUE(ran.empty()) << "before the loop has painted anything";
  for (int i = 0; i < 50 && ran.size() < 2; ++i) Runtime::DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  frame.AfterFirstPaint([&] { ran.push_back("late"); });
  EXPECT_EQ(ran.size(), 2u);
  QMetaObject::invokeMethod(qApp, [&] { ran.push_back("queued"); }, Qt::QueuedConnection);
  for (int i = 0; i < 5 && ran.size() < 4; ++i) Runtime::DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued", "late"}));
  frame.Hide();
  frame.Show();
  Runtime::DoEvents();
  EXPECT_EQ(ran.size(), 4u) << "a second show runs nothing again";
}

// A window already on the screen when something first waits for its paint
// runs that on the loop's next pass: the display exposes an uncovered
// window no more, and the wait never ended.
TEST(FormTest, AfterFirstPaintOfAWindowExposedBeforeRunsOnTheNextPass) {
  MdiForm frame("frmMDI");
  frame.Resize(6000, 4000);
  frame.Show();
  const QWindow* shown = frame.Internals().window->windowHandle();
  for (int i = 0; i < 50 && !(shown && shown->isExposed()); ++i) {
    Runtime::DoEvents();
    shown = frame.Internals().window->windowHandle();
  }
  ASSERT_TRUE(shown && shown->isExposed());
  bool ran = false;
  frame.AfterFirstPaint([&] { ran = true; });
  EXPECT_FALSE(ran) << "not before the loop runs";
  for (int i = 0; i < 5 && !ran; ++i) Runtime::DoEvents();
  EXPECT_TRUE(ran);
}

// Counts the paints of the widget it watches.
struct PaintCounter final : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A frame shown, and exposed when the display does.
struct ExposedFrame {
  ExposedFrame() {
    frame.Resize(9000, 6000);
    frame.Show();
    for (int i = 0; i < 50 && !Exposed(); ++i) Runtime::DoEvents();
  }
  bool Exposed() const {
    const QWindow* shown = frame.Internals().window->windowHandle();
    return shown != nullptr && shown->isExposed();
  }
  MdiForm frame{"frmMDI"};
};

// A child of an MDI parent has no window of its own: its calls after the
// first paint run once it is painted into the parent's.
TEST(FormTest, AfterFirstPaintRunsOnceAnMdiChildIsPainted) {
  ExposedFrame f;
  MdiForm& frame = f.frame;
  ASSERT_TRUE(f.Exposed());
  TestDialog child;
  child.ShowAsMdiChild(frame);
  bool ran = false;
  child.AfterFirstPaint([&] { ran = true; });
  EXPECT_FALSE(ran) << "before the loop has painted anything";
  for (int i = 0; i < 50 && !ran; ++i) Runtime::DoEvents();
  EXPECT_TRUE(ran);
}

// A child whose contents are not ready yet is seen in its place: its title
// bar and edges are painted at once, its contents (and what waits for
// their first paint) at the loop's next paint, which paints nothing of the
// frame around them again.
TEST(FormTest, PaintAroundNowPaintsAnMdiChildsFrameBeforeItsContents) {
  ExposedFrame f;
  MdiForm& frame = f.frame;
  ASSERT_TRUE(f.Exposed());
  PaintCounter around, contents;
  TestDialog child;
  child.ShowAsMdiChild(frame);
  child.Internals().subWindow->installEventFilter(&around);
  child.Internals().window->installEventFilter(&contents);
  bool ran = false;
  child.AfterFirstPaint([&] { ran = true; });
  child.PaintAroundNow();
  EXPECT_EQ(around.count, 1) << "the title bar and edges";
  EXPECT_EQ(contents.count, 0);
  for (int i = 0; i < 50 && !ran; ++i) Runtime::DoEvents();
  EXPECT_TRUE(ran);
  for (int i = 0; i < 5; ++i) Runtime::DoEvents();
  EXPECT_GT(contents.count, 0);  // its text box takes the focus and repaints
  EXPECT_EQ(around.count, 1) << "painted again beneath the contents";
}

// What waits to be painted in a window is painted at once, before the loop
// runs again; with nothing waiting, nothing is.
TEST(FormTest, PaintNowPaintsWhatWaitsAndNothingElse) {
  ExposedFrame f;
  ASSERT_TRUE(f.Exposed());
  TestDialog child;
  child.ShowAsMdiChild(f.frame);
  PaintCounter contents;
  QWidget* inner = child.Internals().window;
  inner->installEventFilter(&contents);
  for (int i = 0; i < 50 && contents.count == 0; ++i) Runtime::DoEvents();
  ASSERT_GT(contents.count, 0) << "the child was never painted";
  for (int i = 0; i < 5; ++i) Runtime::DoEvents();
  contents.count = 0;
  child.PaintNow();
  EXPECT_EQ(contents.count, 0);
  inner->update();
  child.PaintNow();
  EXPECT_EQ(contents.count, 1);
  for (int i = 0; i < 5; ++i) Runtime::DoEvents();
  EXPECT_EQ(contents.count, 1) << "painted again by the loop";
}

// A child shown, and asked to paint, just before its window is exposed is
// painted once, by the expose: the update Qt queued for it when it was
// shown does not paint it whole again afterwards.
TEST(FormTest, AnExposePaintsAChildJustShownOnce) {
  Runtime::Start();
  struct Counted final : QWidget {
    using QWidget::QWidget;
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  };
  QWidget top;
  top.resize(200, 150);
  auto* child = new Counted(&top);
  child->setGeometry(10, 10, 120, 100);
  top.show();
  for (int i = 0; i < 50 && child->paints == 0; ++i) Runtime::DoEvents();
  ASSERT_GT(child->paints, 0) << "the window was never painted";
  ASSERT_TRUE(top.windowHandle() && top.windowHandle()->isExposed());
  child->hide();
  Runtime::DoEvents();
  child->paints = 0;
  child->show();    // Qt queues an update of the whole child
  child->update();  // and the child is dirty already
  QExposeEvent expose(QRegion(top.rect()));
  QCoreApplication::sendEvent(top.windowHandle(), &expose);
  EXPECT_EQ(child->paints, 1) << "the expose paints the child";
  for (int i = 0; i < 5; ++i) Runtime::DoEvents();
  EXPECT_EQ(child->paints, 1) << "and nothing paints it again";
}

}  // namespace
}  // namespace zt::forms

namespace zt::forms {
namespace {

// The windows that follow the main window go out of sight while it is
// minimised and come back with it; one the user had closed, or had not
// shown, stays as it was.
TEST(FormTest, FollowersAreHiddenWhileTheMainWindowIsMinimised) {
  Form shown("Shown"), closed("Closed"), never("Never"), other("Other");
  for (Form* f : {&shown, &closed, &never}) f->SetFollowsMainWindow(true);
  shown.Show();
  closed.Show();
  other.Show();
  Runtime::MainWindowMinimised(true);
  EXPECT_FALSE(shown.Visible());
  EXPECT_FALSE(closed.Visible());
  EXPECT_TRUE(other.Visible()) << "a window that does not follow stays";
  closed.Unload();
  Runtime::MainWindowMinimised(false);
  EXPECT_TRUE(shown.Visible());
  EXPECT_FALSE(closed.Visible());
  EXPECT_FALSE(never.Visible());
  {
    Form gone("Gone");
    gone.SetFollowsMainWindow(true);
    gone.Show();
  }
  Runtime::MainWindowMinimised(true);  // a follower that went is no longer asked
  Runtime::MainWindowMinimised(false);
  EXPECT_TRUE(shown.Visible());
}

}  // namespace
}  // namespace zt::forms
