// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_DOCUVANTSITE_H
#define APP_DOCWINDOW_DATA_DOCUVANTSITE_H

// The page image control as the annotation object lists delete from it.

#include "app/docwindow/data/annotationtables.h"

namespace Docuvant {
class CDocuvantCtrl;
}

namespace app {

class DocuvantAnnotationControl final : public AnnotationControl {
 public:
  explicit DocuvantAnnotationControl(Docuvant::CDocuvantCtrl& control) : control_(control) {}
  // Raises when the control refuses (an unknown annotation, one being
  // dragged).
  void DeleteAnnotation(AnnotationRef& ref) override;

 private:
  Docuvant::CDocuvantCtrl& control_;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_DOCUVANTSITE_H
