// Zandrel Tessaly - GPL-3.0-or-later
// What the input layer's events become.
#include "outside/gamepad/gamepad.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

namespace zt::gamepad {
namespace {

TEST(GamePadTest, HatsSticksAndButtonsBecomePadEvents) {
  struct Step {
    int type, code, value, min, max;
    bool some;
    bool isButton;
    int number;
    bool pressed;
  } steps[] = {
      {EV_KEY, BTN_SOUTH, 1, 0, 0, true, true, BTN_SOUTH, true},
      {EV_KEY, BTN_SOUTH, 2, 0, 0, false, false, 0, false},  // the kernel's repeat
      {EV_KEY, BTN_SOUTH, 0, 0, 0, true, true, BTN_SOUTH, false},
      {EV_ABS, ABS_HAT0Y, -1, -1, 1, true, false, kNorth, true},
      {EV_ABS, ABS_HAT0X, 0, -1, 1, false, false, 0, false},  // the other axis was not held
      {EV_ABS, ABS_HAT0Y, 0, -1, 1, true, false, kNorth, false},
      {EV_ABS, ABS_X, 250, 0, 255, true, false, kEast, true},
      {EV_ABS, ABS_X, 240, 0, 255, false, false, 0, false},  // still east
      {EV_ABS, ABS_X, 20, 0, 255, true, false, kWest, true},
      {EV_ABS, ABS_X, 130, 0, 255, true, false, kWest, false},
      {EV_ABS, ABS_Y, 200, 0, 255, true, false, kSouth, true},
      {EV_ABS, ABS_RX, 255, 0, 255, false, false, 0, false},
      {EV_REL, REL_X, 5, 0, 0, false, false, 0, false},
  };
  DirectionState state;
  int n = 0;
  for (const Step& s : steps) {
    const std::optional<PadEvent> e = TranslateEvent(s.type, s.code, s.value, s.min, s.max, state);
    ASSERT_EQ(e.has_value(), s.some) << "step " << n;
    if (e) {
      EXPECT_EQ(e->isButton, s.isButton) << "step " << n;
      EXPECT_EQ(e->number, s.number) << "step " << n;
      EXPECT_EQ(e->pressed, s.pressed) << "step " << n;
    }
    ++n;
  }
}

// A pad pulled out with its stick held lets go of that direction once.
TEST(GamePadTest, APadGoneWithADirectionHeldReleasesIt) {
  DirectionState state;
  EXPECT_FALSE(ReleaseHeld(state).has_value());
  ASSERT_TRUE(TranslateEvent(EV_ABS, ABS_X, 0, 0, 255, state).has_value());
  const std::optional<PadEvent> released = ReleaseHeld(state);
  ASSERT_TRUE(released.has_value());
  EXPECT_FALSE(released->isButton);
  EXPECT_EQ(released->number, kWest);
  EXPECT_FALSE(released->pressed);
  EXPECT_FALSE(ReleaseHeld(state).has_value());
  // The next pad starts afresh: a press is reported again.
  EXPECT_TRUE(TranslateEvent(EV_ABS, ABS_X, 0, 0, 255, state).has_value());
}

}  // namespace
}  // namespace zt::gamepad
