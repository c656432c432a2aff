// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MDIFORM_P_H
#define PLATFORM_FORMS_MDIFORM_P_H

// Private: the MDI parent's client area and its children.

#include <memory>
#include <vector>

#include "platform/forms/mdiform.h"

class QMdiArea;
class QObject;

namespace zt::forms {

struct MdiForm::MdiImpl {
  QMdiArea* area = nullptr;
  std::vector<Form*> children;
  // Hears the application's activation and its controls' hints for the
  // form; goes first when the form does.
  std::unique_ptr<QObject> watch;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MDIFORM_P_H
