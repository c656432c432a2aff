// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_STATUSBAR_H
#define PLATFORM_FORMS_STATUSBAR_H

// A status bar of text panels addressed by key (compared without regard
// to case).  A panel sized to its contents keeps the width of its text; a
// spring panel takes the width the others leave.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/control.h"

namespace zt::forms {

enum class PanelAutoSize { None = 0, Spring = 1, Contents = 2 };

class StatusBar : public Control {
 public:
  StatusBar(Form& form, std::string name, Control* container = nullptr);
  ~StatusBar() override;

  // Adds a panel at the right end; error 35602 when the key is taken.
  void AddPanel(std::string key, PanelAutoSize autoSize = PanelAutoSize::None);
  int PanelCount() const;
  // Error 35601 for an unknown key.
  std::string PanelText(std::string_view key) const;
  void SetPanelText(std::string_view key, const std::string& text);
  PanelAutoSize GetPanelAutoSize(std::string_view key) const;
  void SetPanelAutoSize(std::string_view key, PanelAutoSize autoSize);
  // A hidden panel takes no room; the spring panel fills it.
  bool PanelVisible(std::string_view key) const;
  void SetPanelVisible(std::string_view key, bool visible);
  // Paints the bar at once.
  void Refresh();

  // Button 1 left, 2 right, 4 middle, released over the bar or a panel.
  std::function<void(int button)> MouseUp;

  struct BarImpl;

 private:
  std::unique_ptr<BarImpl> b_;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_STATUSBAR_H
