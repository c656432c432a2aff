// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_BUTTONS_H
#define PLATFORM_FORMS_BUTTONS_H

// Command buttons, check boxes, option buttons and sliders.  Option
// buttons in one container exclude each other.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, Control* container = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // Enter presses the default button, Esc the cancel button, wherever the
  // focus is on the form.
  void SetDefault(bool isDefault);
  bool Default() const;
  void SetCancel(bool isCancel);
  bool Cancel() const;
  // Value = True from code presses the button: Click fires, even when the
  // button is disabled, as the original runtime did.
  void SetValue(bool pressed);

  std::function<void()> Click;
  // The mouse on the button: the button (1 left, 2 right, 4 middle; on a
  // move the buttons held), the shift flags and the place in twips of the
  // button.  A press holds the mouse: the moves and the release of that
  // press come here even off the button, with places outside it.
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseDown;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseMove;
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseUp;
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, Control* container = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // 0 unticked, 1 ticked.  A change fires Click, from the user or code.
  int Value() const;
  void SetValue(int value);

  std::function<void()> Click;
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, Control* container = nullptr);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Value() const;
  // Selecting fires Click on the button that became selected.
  void SetValue(bool value);

  std::function<void()> Click;
};

// A slider (horizontal unless set upright) over a range of whole numbers.  Scroll comes while
// the user moves it and for a value set by code; Click when the user lets
// it go.
class Slider : public Control {
 public:
  Slider(Form& form, std::string name, Control* container = nullptr);
  void SetRange(int minimum, int maximum);
  // Upright, its minimum at the top.
  void SetVertical(bool vertical);
  int Value() const;
  void SetValue(int value);

  std::function<void()> Scroll;
  std::function<void()> Click;
};

// A progress bar: how much of a task is done, or, for a task that cannot
// tell, that it goes on (a busy bar).
class ProgressBar : public Control {
 public:
  ProgressBar(Form& form, std::string name, Control* container = nullptr);
  // Done from 0 to 100; -1: not known, the bar shows work going on.
  void SetPercent(int percent);
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_BUTTONS_H
