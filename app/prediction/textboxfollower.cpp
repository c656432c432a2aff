// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/textboxfollower.h"

#include <functional>
#include <utility>

#include "outside/richtext/atx45.h"
#include "platform/forms/form.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"

namespace WPModule {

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
  if (module_.WordPredictionOn() && module_.WPKeyDown(keyCode, shift)) keyCode = 0;
}

void TextBoxFollower::KeyPress(int& character) {
  if (module_.WordPredictionOn()) module_.WPKeyPressed(character);
}

void TextBoxFollower::Changed(int16_t code) {
  // The caret moves with every typed character and edit as well.
  if (code == ATX45Lib::kChangeCaret && module_.WordPredictionOn()) module_.WPCaretMoved();
}

ATX45Lib::TextDocument* BoxDocuments::TextBox(int16_t doc) { return doc == doc_ ? &box_ : nullptr; }

bool BoxDocuments::TextBoxVisible(int16_t doc) { return doc == doc_ && box_.Visible(); }

void BoxDocuments::FocusTextBox(int16_t doc) {
  if (doc == doc_) box_.SetFocus();
}

void BoxDocuments::FocusWindow(int16_t doc) {
  if (doc != doc_) return;
  form_.Activate();
  box_.SetFocus();
}

void BoxDocuments::MarkDirty(int16_t) { ++changes; }

bool BoxDocuments::CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) {
  if (doc != doc_ || !form_.Visible()) return false;
  int32_t cx = 0, cy = 0, height = 0;
  box_.CaretPosition(cx, cy, height);
  const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(form_);
  // The form's place is its frame's; the client starts inside the frame.
  x = zt::forms::TwipsToPixelsX(form_.Left() + box_.Left() + cx) + frame.borderX;
  y = zt::forms::TwipsToPixelsY(form_.Top() + box_.Top() + cy) + frame.caption;
  return true;
}

}  // namespace WPModule
