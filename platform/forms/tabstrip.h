// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TABSTRIP_H
#define PLATFORM_FORMS_TABSTRIP_H

// A strip of tabs above pages the form shows and hides itself.  Indexes
// are 0-based; selecting a tab, by the user or from code, fires Click.

#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

class TabStrip : public Control {
 public:
  TabStrip(Form& form, std::string name, Control* container = nullptr);
  void AddTab(const std::string& caption);
  int TabCount() const;
  std::string TabCaption(int index) const;
  void SetTabCaption(int index, const std::string& caption);
  int SelectedIndex() const;
  void SetSelectedIndex(int index);

  std::function<void()> Click;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TABSTRIP_H
