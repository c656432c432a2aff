// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/keycapture/keycapture.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"

// Last: Xlib's macros would rename the forms' names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zt::keycapture {
namespace {

// Records the events; swallows the keys of a list.
struct Sink : KeyCaptureEvents {
  explicit Sink(KeyCaptureControl& c) : control(c) {}
  void KeyDown(int16_t& key, int16_t& shift) override {
    seen.push_back("down " + std::to_string(key) + "/" + std::to_string(shift));
    for (int k : swallowed)
      if (k == key) control.SwallowKey();
  }
  void KeyUp(int16_t& key, int16_t&) override { seen.push_back("up " + std::to_string(key)); }
  void HotKey(int32_t id) override { hotKeys.push_back(id); }
  KeyCaptureControl& control;
  std::vector<std::string> seen;
  std::vector<int> swallowed;
  std::vector<int32_t> hotKeys;
};

// Lets the program's events run until done, for about 5 s at most.
bool RunUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

TEST(KeyCaptureTest, TheProgramsKeysComeBeforeTheFocusedControl) {
  zt::forms::Form form("frmKeys");
  auto& box = form.Add<zt::forms::TextBox>("txtBox");
  form.Show();
  Trapsel capture;
  Sink sink(capture);
  capture.Advise(&sink);
  box.SetText("abcd");
  // The keys go to the focused control, as the user's would: they are
  // typed once the window is on the screen and the box has the focus.
  zt::forms::user::Focus(box);
  ASSERT_TRUE(RunUntil([&] { return box.HasFocus(); }));
  box.SetSelection(0, 1);
  zt::forms::user::Keystroke(form, 46, 0);
  sink.swallowed = {46};
  box.SetSelection(0, 1);
  zt::forms::user::Keystroke(form, 46, 0);
  EXPECT_EQ(box.Text(), "bcd");
  capture.Advise(nullptr);
  zt::forms::user::Keystroke(form, 46, 0);
  EXPECT_EQ(box.Text(), "cd");
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"down 46/0", "up 46", "down 46/0", "up 46"}));
}

TEST(KeyCaptureTest, WithoutAnX11DisplayThereAreNoHotKeys) {
  Trapsel capture;
  if (capture.HotKeysAvailable()) GTEST_SKIP() << "an X11 display is here";
  std::string reason;
  EXPECT_FALSE(capture.HotKeysAvailable(&reason));
  EXPECT_NE(reason.find("X11"), std::string::npos);
  EXPECT_EQ(capture.RegisterHotKey(true, false, true, 'R'), 0);
}

// Another client of the X server: it types keys as a user would (XTest)
// and can hold a grab of its own.
struct OtherClient {
  OtherClient() : display(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (display) XCloseDisplay(display);
  }
  void Type(KeySym key, std::vector<KeySym> modifiers) {
    for (KeySym m : modifiers) XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, 0);
    for (KeySym m : modifiers) XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), False, 0);
    XSync(display, False);
  }
  // True when the grab was given (a held grab gives BadAccess).
  bool Grab(KeySym key, unsigned mods) {
    failed = false;
    XSetErrorHandler(+[](Display*, XErrorEvent*) {
      failed = true;
      return 0;
    });
    XGrabKey(display, XKeysymToKeycode(display, key), mods, DefaultRootWindow(display), False,
             GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(nullptr);
    return !failed;
  }
  Display* display;
  static inline bool failed = false;
};

TEST(KeyCaptureTest, HotKeysReachTheProgramWhoeverHasTheFocus) {
  Trapsel capture;
  if (!capture.HotKeysAvailable()) GTEST_SKIP() << "no X11 display";
  OtherClient other;
  ASSERT_NE(other.display, nullptr);
  Sink sink(capture);
  capture.Advise(&sink);

  // Ctrl+Alt+R is the program's; Ctrl+Shift+S another program holds.
  int32_t readKey = capture.RegisterHotKey(true, false, true, 'R');
  ASSERT_GT(readKey, 0);
  ASSERT_TRUE(other.Grab(XK_s, ControlMask | ShiftMask));
  EXPECT_EQ(capture.RegisterHotKey(true, true, false, 'S'), 0);
  EXPECT_EQ(capture.RegisterHotKey(true, true, false, 999), 0);  // no such key

  other.Type(XK_r, {XK_Control_L, XK_Alt_L});
  other.Type(XK_r, {XK_Control_L, XK_Shift_L});  // not a hot key
  ASSERT_TRUE(RunUntil([&] { return !sink.hotKeys.empty(); }));
  RunUntil([] { return false; });  // nothing more comes
  EXPECT_EQ(sink.hotKeys, std::vector<int32_t>{readKey});
  EXPECT_TRUE(sink.seen.empty());  // no window of the program saw them

  capture.UnregisterHotKey(readKey);
  EXPECT_EQ(readKey, 0);
  EXPECT_TRUE(other.Grab(XK_r, ControlMask | Mod1Mask));  // let go
}

}  // namespace
}  // namespace zt::keycapture
