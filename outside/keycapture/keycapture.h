// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_KEYCAPTURE_KEYCAPTURE_H
#define OUTSIDE_KEYCAPTURE_KEYCAPTURE_H

// The key capture control: the program hears every key of its own windows
// before the focused window does, and its system-wide hot keys while
// another program has the focus.
//
// Keys are Windows virtual-key codes (letters and digits as their ASCII
// capitals, F1 112 ...), flags 1 Shift, 2 Ctrl, 4 Alt.  A handler of
// KeyDown or KeyUp swallows the key by calling SwallowKey during the
// event (or by setting the code to 0): the focused window never sees it.
//
// Hot keys are grabbed from the X server on the root window, so they reach
// the program whichever window has the focus.  The three flags of
// RegisterHotKey stand for Ctrl, Shift and Alt, in that order; a hot key
// works with Caps Lock and Num Lock on as well.  Without an X11 display
// (a Wayland session without X11, the offscreen platform) there are no
// hot keys: RegisterHotKey answers 0.
//
// Members by the program's dispatch ids: SwallowKey (3), RegisterHotKey
// (5), UnregisterHotKey (6); events KeyDown, KeyUp, HotKey.  UI thread
// only; the events come on the UI loop.

#include <cstdint>
#include <memory>
#include <string>

namespace zt::keycapture {

class KeyCaptureEvents {
 public:
  virtual ~KeyCaptureEvents() = default;
  virtual void KeyDown(int16_t& keyCode, int16_t& shift) = 0;
  virtual void KeyUp(int16_t& keyCode, int16_t& shift) = 0;
  virtual void HotKey(int32_t id) = 0;
};

// The members the program calls; the program holds the control through
// this interface, tests give a fake.
class KeyCaptureControl {
 public:
  virtual ~KeyCaptureControl() = default;
  // The events go to sink (not owned; null: nowhere).
  virtual void Advise(KeyCaptureEvents* sink) = 0;
  // The key of the current KeyDown or KeyUp does not reach the window.
  virtual void SwallowKey() = 0;
  // A system-wide hot key: its id (from 1), or 0 when it cannot be had
  // (no X11 display, another program holds the same keys, a key the
  // keyboard does not have).
  virtual int32_t RegisterHotKey(bool flag1, bool flag2, bool flag3, int32_t keyCode) = 0;
  // Lets the hot key go; id becomes 0.
  virtual void UnregisterHotKey(int32_t& id) = 0;
};

class Trapsel final : public KeyCaptureControl {
 public:
  // The forms runtime must be running.
  Trapsel();
  // Lets every hot key go.
  ~Trapsel() override;
  Trapsel(const Trapsel&) = delete;
  Trapsel& operator=(const Trapsel&) = delete;

  void Advise(KeyCaptureEvents* sink) override;
  void SwallowKey() override;
  int32_t RegisterHotKey(bool flag1, bool flag2, bool flag3, int32_t keyCode) override;
  void UnregisterHotKey(int32_t& id) override;

  // Whether hot keys can be had here; why not goes to *reason.
  bool HotKeysAvailable(std::string* reason = nullptr) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::keycapture

#endif  // OUTSIDE_KEYCAPTURE_KEYCAPTURE_H
