// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_CONTROL_H
#define PLATFORM_FORMS_CONTROL_H

// What every control on a form has: a name, geometry in twips (relative to
// its container), Enabled, Visible, Tag, a font, the mouse pointer and the
// focus events.  Concrete kinds add their own properties and events.
//
// Events are plain callables set by the form's code; an unset event does
// nothing.  Each runs under zt::Guard with "<form>::<control>_<event>()",
// so a failing handler is reported and never crosses into the window
// system.  As in the original runtime, setting a value from code fires the
// control's Click or Change event just as the user's change does.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zt::forms {

class Form;

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Colours are 0x00BBGGRR, as the program stores them.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

enum class MousePointer { Default = 0, Cross = 2, Hourglass = 11 };

// Key codes of KeyDown are the Windows virtual-key codes the program
// tests (13 Enter, 27 Esc, 9 Tab, 65-90 letters ...); shift is 1 Shift,
// 2 Ctrl, 4 Alt.
using KeyDownEvent = std::function<void(int& keyCode, int shift)>;

// Anything a form owns: a control, a timer.
class Component {
 public:
  virtual ~Component() = default;
};

class Control : public Component {
 public:
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const;
  Form& Parent() const;

  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  std::string Tag() const;
  void SetTag(std::string tag);

  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  void Move(int32_t left, int32_t top);
  // Whether Move(left, top, width, height) would leave it where it is.
  bool IsPlacedAt(int32_t left, int32_t top, int32_t width, int32_t height) const;
  // Where a point of the control (twips from its top-left) is on the
  // screen, in twips.
  void ToScreen(int32_t& x, int32_t& y) const;

  Font GetFont() const;
  void SetFont(const Font& font);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  void SetForeColor(Colour colour);
  void SetBackColor(Colour colour);
  void SetMousePointer(MousePointer pointer);
  MousePointer GetMousePointer() const;
  void SetToolTipText(const std::string& text);

  // Gives the control the keyboard focus (fires GotFocus once the window
  // is active).
  void SetFocus();
  bool HasFocus() const;
  // The control is its window's focus: it has the keyboard, or takes it
  // back when its window is active again.
  bool IsWindowFocus() const;
  // 0 brings the control to the front, 1 sends it to the back.
  void ZOrder(int position = 0);
  // Puts the control just behind a sibling, as if made before it.
  void StackUnder(const Control& sibling);
  void SetTabStop(bool tabStop);

  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  KeyDownEvent KeyDown;

  struct Impl;
  Impl& Internals() const { return *d_; }

 protected:
  // Concrete kinds build their Impl (with the window-system widget) in
  // their own implementation files.
  explicit Control(std::unique_ptr<Impl> impl);
  // Runs handler under zt::Guard, named after this control and the event.
  void Fire(const std::function<void()>& handler, const char* event) const;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_CONTROL_H
