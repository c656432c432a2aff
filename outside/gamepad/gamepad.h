// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_GAMEPAD_GAMEPAD_H
#define OUTSIDE_GAMEPAD_GAMEPAD_H

// Game pads on the Linux input layer (evdev, read through libevdev): every
// pad plugged in, now or later, reports its buttons (numbered from 1 in
// the kernel's order of button codes) and the direction of its hat or
// stick (odd codes: 1 west, 3 north, 5 south, 7 east).  A pad unplugged
// while running is dropped quietly; without any pad nothing happens.
// Events reach the sink on the UI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zt::gamepad {

inline constexpr int kWest = 1;
inline constexpr int kNorth = 3;
inline constexpr int kSouth = 5;
inline constexpr int kEast = 7;

class GamePadEvents {
 public:
  virtual ~GamePadEvents() = default;
  virtual void ButtonChanged(int button, bool pressed) = 0;
  virtual void DirectionChanged(int direction, bool pressed) = 0;
};

class GamePad {
 public:
  virtual ~GamePad() = default;
  // Not owned; null for none.
  virtual void SetSink(GamePadEvents* sink) = 0;
  // Pads open now.
  virtual int PadCount() const = 0;
};

// Watches folder (the system's input devices) for pads; the worker that
// reads them posts to the program's UI loop.
std::unique_ptr<GamePad> OpenSystemGamePads(const std::string& folder = "/dev/input");

// A pad for tests: what it is told, it reports at once.
class FakeGamePad final : public GamePad {
 public:
  void SetSink(GamePadEvents* sink) override { sink_ = sink; }
  int PadCount() const override { return plugged ? 1 : 0; }
  void Button(int button, bool pressed) {
    if (sink_ && plugged) sink_->ButtonChanged(button, pressed);
  }
  void Direction(int direction, bool pressed) {
    if (sink_ && plugged) sink_->DirectionChanged(direction, pressed);
  }
  bool plugged = true;

 private:
  GamePadEvents* sink_ = nullptr;
};

// --- the translation of one input event, for the reader and its tests ----------
struct PadEvent {
  bool isButton = false;
  int number = 0;  // button 1.., or a direction code
  bool pressed = false;
};

// The state of one pad's direction between events.
struct DirectionState {
  int held = 0;  // the direction code held, 0 none
};

// An EV_KEY or EV_ABS event of a pad: the button or direction it changes.
// For an axis, min and max are its range; a position more than a third of
// the way out from the middle presses that direction, back inside it
// releases it.
std::optional<PadEvent> TranslateEvent(int type, int code, int value, int min, int max, DirectionState& state);
// A pad gone while a direction was held: that direction's release, so the
// held direction's repeat ends with the pad.
std::optional<PadEvent> ReleaseHeld(DirectionState& state);

}  // namespace zt::gamepad

#endif  // OUTSIDE_GAMEPAD_GAMEPAD_H
