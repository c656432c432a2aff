// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/textboxfollower.h"

#include <functional>
#include <utility>

#include "outside/richtext/atx45.h"

namespace WPModule {

// Puts word prediction behind the handlers a text box already has: each new handler runs the old
// one, then passes the event to the module if prediction is on. The lambdas hold this, so the
// follower must live as long as the box can raise events.
void TextBoxFollower::Attach(ATX45Lib::ATX45& box) {
  auto keyDown = std::move(box.KeyDown);
  box.KeyDown = [this, keyDown](int& key, int shift) {
    if (keyDown) keyDown(key, shift);
    if (key != 0) KeyDown(key, shift);
  };
  auto keyPress = std::move(box.KeyPress);
  box.KeyPress = [this, keyPress](int& character) {
    if (keyPress) keyPress(character);
    if (character != 0) KeyPress(character);
  };
  auto change = std::move(box.ATXChange);
  box.ATXChange = [this, change](int16_t code, int32_t first, int32_t second) {
    if (change) change(code, first, second);
    Changed(code);
  };
}

void TextBoxFollower::KeyDown(int& keyCode, int shift) {
  // With prediction off the module is not asked at all, and a key it did not use stays as it is.
  if (module_.WordPredictionOn() && module_.WPKeyDown(keyCode, shift)) keyCode = 0;
}

void TextBoxFollower::KeyPress(int& character) {
  // The module gets the character by reference and can set it to 0 itself.
  if (module_.WordPredictionOn()) module_.WPKeyPressed(character);
}

void TextBoxFollower::Changed(int16_t code) {
  // The caret moves with every typed character and edit as well.
  if (code == ATX45Lib::kChangeCaret && module_.WordPredictionOn()) module_.WPCaretMoved();
}

}  // namespace WPModule
