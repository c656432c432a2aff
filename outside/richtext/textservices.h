// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_RICHTEXT_TEXTSERVICES_H
#define OUTSIDE_RICHTEXT_TEXTSERVICES_H

// The windowless text services of platform/forms/textservices.h on a text
// document without a widget.  The program registers them at start:
//
//   zt::richtext::RegisterWindowlessTextServices();

#include <memory>

#include "platform/forms/textservices.h"

namespace zt::richtext {

std::unique_ptr<forms::ITextServices> MakeTextServices(forms::ITextServicesHost& host);
void RegisterWindowlessTextServices();

}  // namespace zt::richtext

#endif  // OUTSIDE_RICHTEXT_TEXTSERVICES_H
