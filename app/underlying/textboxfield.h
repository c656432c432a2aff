// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_TEXTBOXFIELD_H
#define APP_UNDERLYING_TEXTBOXFIELD_H

// The edit mode's "Selected Word:" field over a window's text box; bound
// to the box of the window the mode asks for, and doing nothing while it
// is bound to none.

#include <string>

#include "app/underlying/editocr.h"

namespace zt::forms {
class TextBox;
}

namespace EditOCR {

class TextBoxField final : public EditField {
 public:
  // box outlives the binding; null: none.
  void Bind(zt::forms::TextBox* box) { box_ = box; }

  std::string Text() override;
  void SetText(const std::string& text) override;
  void SetEnabled(bool on) override;
  void SetLocked(bool on) override;
  // Only while the box is shown.
  void Focus() override;
  void SelectAll() override;

 private:
  zt::forms::TextBox* box_ = nullptr;
};

}  // namespace EditOCR

#endif  // APP_UNDERLYING_TEXTBOXFIELD_H
