// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/hostedcontrol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Writes what the window hands it, one line per call.
struct Recorder : HostedControlHandler {
  std::vector<std::string> log;
  // Painting sets only this and OnSize only counts, so neither adds a line to the log; the exact
  // log comparisons hold however often the window paints or resizes.
  gdi::Rect lastClip;
  // When true, Tab (9) is claimed in OnTranslateAccelerator and neither OnKeyDown nor OnChar hears
  // of it.
  bool takeTab = false;
  int dropEffect = 1;
  // Not owned. OnScroll does nothing more than log while this is null.
  HostedControl* window = nullptr;

  void OnDestroy() override { log.push_back("destroy"); }
  void OnPaint(gdi::DeviceContext& dc) override {
    lastClip = dc.ClipBox();
    dc.FillRect(dc.Bounds(), gdi::Rgb(255, 0, 0));
    dc.FillRect({5, 5, 10, 10}, gdi::kBlack);
  }
  void OnMouse(const MouseInput& in) override {
    // Indexed by the numeric value of MouseAction, so the names must stay in the enum's order and
    // cover each action a test sends.
    static const char* names[] = {"move", "ldown", "lup", "ldbl", "rdown", "rup", "mdown", "mup"};
    log.push_back(std::string(names[static_cast<int>(in.action)]) + " " + std::to_string(in.x) +
                  "," + std::to_string(in.y) + " b" + std::to_string(in.buttons) + " s" +
                  std::to_string(in.shift));
  }
  void OnWheel(int delta, const MouseInput&) override {
    log.push_back("wheel " + std::to_string(delta));
  }
  bool OnKeyDown(int code, int shift) override {
    log.push_back("key " + std::to_string(code) + " s" + std::to_string(shift));
    // False for Enter (13) says the key was not used. OnChar answers the same, which leaves Enter
    // to the form's default button.
    return code != 13;
  }
  bool OnChar(uint32_t cp) override {
    log.push_back("char " + std::to_string(cp));
    return cp != 13;
  }
  bool OnTranslateAccelerator(int code, int) override {
    log.push_back("accel " + std::to_string(code));
    return takeTab && code == 9;
  }
  void OnScroll(ScrollBarKind bar, int code, int pos) override {
    log.push_back(std::string(bar == ScrollBarKind::Vertical ? "v" : "h") + " " +
                  std::to_string(code) + " " + std::to_string(pos));
    // Plays the part of a control that owns its position: a line down moves it by 10, while any
    // other code writes the old position back, so a thumb dragged to 300 leaves it where it was.
    if (window) {
      ScrollRange r = window->GetScrollRange(bar);
      window->SetScrollPos(bar, code == kScrollLineDown ? r.pos + 10 : r.pos);
    }
  }
  int OnDragEnter(const DragInput& in) override {
    log.push_back("enter " + in.data->text + " k" + std::to_string(in.keyState));
    return dropEffect;
  }
  int OnDragOver(const DragInput& in) override {
    log.push_back("over " + std::to_string(in.x) + "," + std::to_string(in.y));
    return dropEffect;
  }
  void OnDragLeave() override { log.push_back("leave"); }
  void OnSize(int, int) override { ++sizes; }
  int sizes = 0;  // the client area's resizes
  int OnDrop(const DragInput& in) override {
    log.push_back("drop " + in.data->text);
    return dropEffect;
  }
};

class HostedControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Runtime::Start(); }
  void SetUp() override {
    form = std::make_unique<Form>("frmHost");
    window = &form->Add<HostedControl>("ctl", &recorder);
    recorder.window = window;
    // Move takes twips; converting from pixels gives the 200 by 100 pixel client area that the
    // tests count in.
    window->Move(0, 0, PixelsToTwipsX(200), PixelsToTwipsY(100));
  }
  // Declared before the form so that it is destroyed after it: the window calls OnDestroy on its
  // handler as it goes.
  Recorder recorder;
  std::unique_ptr<Form> form;
  HostedControl* window = nullptr;
};

TEST_F(HostedControlTest, PaintsThroughTheHandlerWithTheClipOfTheUpdate) {
  ASSERT_EQ(window->ClientWidth(), 200);
  const gdi::Bitmap all = window->Paint();
  EXPECT_EQ(all.Width(), 200);
  EXPECT_EQ(all.Pixel(0, 0), gdi::Rgb(255, 0, 0));
  // (7, 7) lies inside the small black rectangle that OnPaint draws over the red, (0, 0) outside
  // it.
  EXPECT_EQ(all.Pixel(7, 7), gdi::kBlack);
  const gdi::Rect part{20, 10, 60, 40};
  window->Paint(&part);
  EXPECT_EQ(recorder.lastClip, part);
}

TEST_F(HostedControlTest, MouseWheelAndKeysReachTheHandler) {
  // The last argument is the shift state of this one event, so the move that follows logs s0. The
  // button stays in the mask (b1) until its release, which already logs b0.
  window->SimulateMouse(MouseAction::LeftDown, 12, 7, 1);
  window->SimulateMouse(MouseAction::Move, 13, 8);
  window->SimulateMouse(MouseAction::LeftUp, 13, 8);
  window->SimulateMouse(MouseAction::RightDown, 1, 2, 2);
  window->SimulateMouse(MouseAction::RightUp, 1, 2);
  window->SimulateWheel(-120);
  window->SimulateKey(40, 2);
  // The two UTF-8 bytes arrive as one code point: 3 * 64 + 41 = 233. No key line comes with it, as
  // text from an input method has no key press.
  window->SimulateText("\xC3\xA9");  // é from the input method
  const std::vector<std::string> want = {"ldown 12,7 b1 s1", "move 13,8 b1 s0", "lup 13,8 b0 s0",
                                         "rdown 1,2 b2 s2", "rup 1,2 b0 s0",   "wheel -120",
                                         "key 40 s2",        "char 233"};
  EXPECT_EQ(recorder.log, want);
}

// Ctrl with a key that has no control character (Ctrl+` on the X
// keyboard) comes with a NUL as its text: a key, and no character typed.
TEST_F(HostedControlTest, ACtrlKeyWithoutACharacterTypesNothing) {
  // The keys go to the focus proxy, an inner widget, and not to the outer one. sendEvent delivers
  // at once, so the log is complete when it returns.
  QWidget* target = window->Internals().widget->focusProxy();
  ASSERT_NE(target, nullptr);
  // This text is one character long, a NUL, so a test for an empty string would not catch it.
  QKeyEvent grave(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::ControlModifier, QString(QChar(0)));
  QApplication::sendEvent(target, &grave);
  QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  QApplication::sendEvent(target, &ctrlA);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"key 192 s2", "key 65 s2", "char 1"}));
}

TEST_F(HostedControlTest, TabAndEnterAskTheControlBeforeTheForm) {
  auto& ok = form->Add<CommandButton>("cmdOK");
  ok.SetDefault(true);
  int pressed = 0;
  ok.Click = [&] { ++pressed; };
  recorder.takeTab = true;
  // Claimed as an accelerator: no key or char line follows.
  window->SimulateKey(9);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"accel 9"}));
  window->SimulateKey(13);  // not taken: the key goes on, and the form presses OK
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"accel 9", "accel 13", "key 13 s0", "char 13"}));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(window->FormHasOtherTabStop());
  // Goes straight to the form, which presses its default button a second time.
  EXPECT_TRUE(window->PassKeyToContainer(13, 0));
  EXPECT_EQ(pressed, 2);
  EXPECT_TRUE(window->PassKeyToContainer(9, 0));
  // OK is the only other tab stop; once it is disabled Tab has nowhere to go and the form refuses
  // it.
  ok.SetEnabled(false);
  EXPECT_FALSE(window->FormHasOtherTabStop());
  EXPECT_FALSE(window->PassKeyToContainer(9, 0));
}

TEST_F(HostedControlTest, ScrollBarsShowWhileThePageIsLargerAndFollowTheControl) {
  EXPECT_EQ(window->ClientHeight(), 100);
  // The range is minimum, maximum, page and position. 1000 exceeds the page of 200, so the bar
  // shows and takes its height from the client area; FullClientHeight still counts that height.
  window->SetScrollRange(ScrollBarKind::Horizontal, {0, 1000, 200, 0});
  EXPECT_EQ(window->ClientHeight(), 100 - HostedControl::ScrollBarHeight());
  EXPECT_EQ(window->FullClientHeight(), 100);
  window->SimulateScroll(ScrollBarKind::Horizontal, kScrollLineDown);
  // One simulated drag reaches the handler twice, as code 5 and then code 4, both with 300.
  window->SimulateScroll(ScrollBarKind::Horizontal, kScrollThumbTrack, 300);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"h 1 0", "h 5 300", "h 4 300"}));
  EXPECT_EQ(window->GetScrollRange(ScrollBarKind::Horizontal).pos, 10);  // the control decides
  // 150 fits in a page of 200, so the bar goes and the height comes back.
  window->SetScrollRange(ScrollBarKind::Horizontal, {0, 150, 200, 0});
  EXPECT_EQ(window->ClientHeight(), 100);
}

// Each resize of the client area is answered by the control (a page
// view places its page again); both bars set at once come or go in one.
TEST_F(HostedControlTest, BarsSetTogetherResizeTheClientAreaOnce) {
  form->Show();
  // Taken after Show, so that resizes made by showing the form are not counted.
  const int before = recorder.sizes;
  window->SetScrollRanges({0, 1000, 200, 0}, {0, 1000, 100, 0});
  EXPECT_EQ(recorder.sizes - before, 1);
  EXPECT_EQ(window->ClientWidth(), 200 - HostedControl::ScrollBarWidth());
  EXPECT_EQ(window->ClientHeight(), 100 - HostedControl::ScrollBarHeight());
  window->SetScrollRanges({0, 150, 200, 0}, {0, 50, 100, 0});
  EXPECT_EQ(recorder.sizes - before, 2);
  EXPECT_EQ(window->ClientWidth(), 200);
  EXPECT_EQ(window->ClientHeight(), 100);
  // A range that neither shows nor hides a bar lays nothing out.
  window->SetScrollRanges({0, 150, 200, 30}, {0, 50, 100, 0});
  EXPECT_EQ(recorder.sizes - before, 2);
}

// A control that places its bars again as its client area is resized (a
// page view does) sets them from within the lay-out of the first bar: the
// second bar it shows stays shown, and the client area is what is left.
TEST_F(HostedControlTest, BarsSetWhileTheClientAreaIsResizedStay) {
  struct Placer : Recorder {
    // Setting a bar here can resize the client area and call OnSize again. This ends once both
    // bars are shown, as setting the same ranges then changes no lay-out.
    void OnSize(int, int) override {
      window->SetScrollRange(ScrollBarKind::Horizontal, {0, 1000, 200, 0});
      window->SetScrollRange(ScrollBarKind::Vertical, {0, 1000, 100, 0});
    }
  } placer;
  // Must come before SetHandler, since OnSize uses the pointer without a check.
  placer.window = window;
  form->Show();
  window->SetHandler(&placer);
  window->SetScrollRange(ScrollBarKind::Horizontal, {0, 1000, 200, 0});
  const int w = 200 - HostedControl::ScrollBarWidth(), h = 100 - HostedControl::ScrollBarHeight();
  EXPECT_EQ(window->ClientWidth(), w);
  EXPECT_EQ(window->ClientHeight(), h);
  // As it stands, before anything lays it out again.
  int barsShown = 0;
  // isVisible is true only if the parents are shown too, hence the Show above.
  for (const QScrollBar* bar : window->Internals().widget->findChildren<QScrollBar*>())
    barsShown += bar->isVisible() ? 1 : 0;
  EXPECT_EQ(barsShown, 2);
  // The placer dies with this test body, but the form lives until the fixture goes and still calls
  // its handler then.
  window->SetHandler(&recorder);
}

TEST_F(HostedControlTest, DragsCarryTheirTextAndKeyState) {
  window->AcceptDrops(true);
  DragData data;
  data.hasText = true;
  data.text = "words";
  // The first argument is the step: 0 enters, 1 moves over, 2 leaves, 3 drops. The key state 1 | 8
  // is logged as k9, and the handler's effect comes back as the result.
  EXPECT_EQ(window->SimulateDrag(0, data, 5, 6, 1 | 8), 1);
  EXPECT_EQ(window->SimulateDrag(1, data, 7, 8, 1), 1);
  // The effect is asked for again at each move, so a refusal in mid-drag shows at once.
  recorder.dropEffect = 0;
  EXPECT_EQ(window->SimulateDrag(1, data, 9, 9, 1), 0);
  recorder.dropEffect = 1;
  EXPECT_EQ(window->SimulateDrag(3, data, 9, 9, 0), 1);
  window->SimulateDrag(0, data, 1, 1, 0);
  window->SimulateDrag(2, data, 0, 0, 0);
  const std::vector<std::string> want = {"enter words k9", "over 7,8", "over 9,9",
                                         "drop words",     "enter words k0", "leave"};
  EXPECT_EQ(recorder.log, want);
}

TEST_F(HostedControlTest, ScrollLockTogglesAndTheHandlerHearsTheWindowGo) {
  const bool before = HostedControl::ScrollLockOn();
  window->SimulateKey(145);
  window->SimulateKey(145, 0, false);
  EXPECT_NE(HostedControl::ScrollLockOn(), before);
  // A second press and release puts Scroll Lock back as the test found it.
  window->SimulateKey(145);
  window->SimulateKey(145, 0, false);
  EXPECT_EQ(HostedControl::ScrollLockOn(), before);
  EXPECT_GE(HostedControl::WheelScrollLines(), 1);
  // Destroys the window too, so both pointers to it dangle from here on. Only the last log line is
  // compared, as the keys above may have logged theirs.
  form.reset();
  EXPECT_EQ(recorder.log.back(), "destroy");
}

}  // namespace
}  // namespace zt::forms
