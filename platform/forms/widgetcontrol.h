// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_WIDGETCONTROL_H
#define PLATFORM_FORMS_WIDGETCONTROL_H

// A control whose window-system widget is made by a component outside the
// forms runtime (the rich-text box): the runtime parents, names, fonts and
// watches the widget as it does any other control's (focus and key events,
// Enter and Esc for the form's buttons) and deletes it with the control.
// Derived classes are implemented in files that may use Qt.

#include <string>

#include "platform/forms/control.h"

class QWidget;

namespace zt::forms {

class WidgetControl : public Control {
 protected:
  // widget: a new widget, owned from here on.
  WidgetControl(Form& form, std::string name, QWidget* widget, Control* container);
  QWidget* OwnWidget() const;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_WIDGETCONTROL_H
