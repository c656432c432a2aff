// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TEXTCONTROLS_H
#define PLATFORM_FORMS_TEXTCONTROLS_H

// Labels and text boxes.  Selection positions count characters.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// A label has no background of its own: what lies behind it shows through.
class Label : public Control {
 public:
  Label(Form& form, std::string name, Control* container = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetAlignment(Alignment alignment);
  void SetWordWrap(bool wrap);

  std::function<void()> Click;
};

class TextBox : public Control {
 public:
  // A multi-line box is chosen when it is made, as at design time.
  TextBox(Form& form, std::string name, Control* container = nullptr,
          bool multiLine = false);
  std::string Text() const;
  // Fires Change when the text differs.
  void SetText(const std::string& text);
  bool MultiLine() const;
  void SetLocked(bool locked);  // read-only
  bool Locked() const;
  void SetMaxLength(int characters);  // 0: no limit
  void SetVerticalScrollBar(bool on);
  // A one-line box that shows every character as "*" (a password).
  void SetPasswordEcho(bool on);
  // One-line boxes only.
  void SetAlignment(Alignment alignment);

  std::size_t SelStart() const;
  std::size_t SelLength() const;
  std::string SelText() const;
  void SetSelection(std::size_t start, std::size_t length);
  void SelectAll();

  std::function<void()> Change;
  // A click with the left button into the box (not the focus coming by
  // Tab or by the program).
  std::function<void()> Click;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TEXTCONTROLS_H
