// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/textboxfield.h"

#include "platform/forms/textcontrols.h"

namespace EditOCR {

// Passes each call on to the bound box; with none bound, Text() gives an empty string and the rest
// do nothing, and Focus() also skips a hidden box.
std::string TextBoxField::Text() { return box_ ? box_->Text() : ""; }

void TextBoxField::SetText(const std::string& text) {
  if (box_) box_->SetText(text);
}

void TextBoxField::SetEnabled(bool on) {
  if (box_) box_->SetEnabled(on);
}

void TextBoxField::SetLocked(bool on) {
  if (box_) box_->SetLocked(on);
}

void TextBoxField::Focus() {
  if (box_ && box_->Visible()) box_->SetFocus();
}

void TextBoxField::SelectAll() {
  if (box_) box_->SelectAll();
}

}  // namespace EditOCR
