// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/widgetcontrol.h"

#include "platform/forms/form_p.h"

namespace zt::forms {

// Hands a widget made by the caller to the common control set-up and gives derived classes access
// through OwnWidget.
WidgetControl::WidgetControl(Form& form, std::string name, QWidget* widget, Control* container)
    : Control(MakeControlImpl(form, std::move(name), widget, container)) {}

QWidget* WidgetControl::OwnWidget() const { return Internals().widget; }

}  // namespace zt::forms
