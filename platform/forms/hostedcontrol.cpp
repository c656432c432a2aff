// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/hostedcontrol.h"

#include "platform/forms/form_p.h"

namespace zt::forms {

HostedControl::HostedControl(Form& form, std::string name, QWidget* widget, Control* container)
    : Control(MakeControlImpl(form, std::move(name), widget, container)) {}

QWidget* HostedControl::HostedWidget() const { return Internals().widget; }

}  // namespace zt::forms
