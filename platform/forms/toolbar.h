// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TOOLBAR_H
#define PLATFORM_FORMS_TOOLBAR_H

// A toolbar of buttons addressed by key (compared without regard to case).
// A check button keeps its own pressed state (Value) and toggles it when
// the user clicks it; setting Value from code fires nothing.  ButtonClick
// fires for the user's click on an enabled, shown button; MouseUp for any
// mouse button released over the bar or a button.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/control.h"

namespace zt::forms {

enum class ButtonStyle { Default = 0, Check = 1, Separator = 3 };

class ToolBar;

class ToolButton {
 public:
  ~ToolButton();
  ToolButton(const ToolButton&) = delete;
  ToolButton& operator=(const ToolButton&) = delete;

  const std::string& Key() const;
  // Free data of the program: the command the button runs, found once as
  // it is made (-1 until set).
  int32_t Command() const;
  void SetCommand(int32_t command);
  ButtonStyle Style() const;
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  std::string ToolTipText() const;
  void SetToolTipText(const std::string& text);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  // 1 pressed, 0 not.
  int Value() const;
  void SetValue(int value);
  void SetImage(const std::string& themeName, const std::string& fallbackFile = "");
  // A picture to show: the theme's or the file's (one still waiting for
  // the bar to show is looked up now).
  bool HasImage() const;
  ToolBar& Parent() const;

  struct Impl;
  Impl& Internals() const { return *d_; }

 private:
  friend class ToolBar;
  explicit ToolButton(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d_;
};

class ToolBar : public Control {
 public:
  ToolBar(Form& form, std::string name, Control* container = nullptr);
  ~ToolBar() override;

  ToolButton& AddButton(std::string key, const std::string& caption = "",
                        ButtonStyle style = ButtonStyle::Default);
  // Null when no button has that key.
  ToolButton* Button(std::string_view key) const;
  int ButtonCount() const;
  // 1-based; error 9 outside.
  ToolButton& ButtonAt(int index) const;
  // Takes the button at 1-based index off the bar; error 9 outside.
  void RemoveButton(int index);
  // The edge of the buttons' pictures, in pixels.
  void SetIconSize(int pixels);
  // Where the button at 1-based index stands on the bar, twips, also
  // while the bar is not on screen; 0 for a hidden button.
  int32_t ButtonLeft(int index) const;
  int32_t ButtonWidth(int index) const;
  // Captions under the icons, or icons alone.
  void SetShowCaptions(bool show);

  std::function<void(ToolButton&)> ButtonClick;
  // Button 1 left, 2 right, 4 middle; shift flags; the point in twips.
  std::function<void(int button, int shift, int32_t x, int32_t y)> MouseUp;

  struct BarImpl;

 private:
  std::unique_ptr<BarImpl> b_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TOOLBAR_H
