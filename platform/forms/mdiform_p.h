// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_MDIFORM_P_H
#define PLATFORM_FORMS_MDIFORM_P_H

// Private: the MDI parent's client area and its children.

#include <vector>

#include "platform/forms/mdiform.h"

class QMdiArea;

namespace zt::forms {

struct MdiForm::MdiImpl {
  QMdiArea* area = nullptr;
  std::vector<Form*> children;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_MDIFORM_P_H
