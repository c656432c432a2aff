// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/docuvantsite.h"

#include "controls/pageimage/docuvantctrl.h"
#include "platform/core/errors.h"

namespace app {

// Turns a negative result of the page image control into a raised automation error; zero and
// positive results count as success.
void DocuvantAnnotationControl::DeleteAnnotation(AnnotationRef& ref) {
  const Docuvant::HRESULT hr = control_.DeleteAnnotation(ref);
  if (hr < 0) zt::Raise(zt::errnum::kAutomationError, "The page image control kept an annotation.");
}

}  // namespace app
