// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFACTORY_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFACTORY_H

// The annotation kinds of this build, which whoever makes a page image
// control hands it:
//
//   Docuvant::CDocuvantCtrl page(Docuvant::MakeAnnotationKinds());
//
// Kinds this build cannot make give no annotation, and the control's
// create member fails with its text.

#include "controls/pageimage/annotationsite.h"

namespace Docuvant {

class CAnnotationFactory : public IAnnotationFactory {
 public:
  AnnotationPtr Create(AnnotationKind kind, CDocuvantCtrl& owner,
                       const AnnotationCreateArgs& args) override;
  // The edit kind's box on the control's window.
  std::unique_ptr<CAnnotationHost> CreateHost(CDocuvantCtrl& owner, CAnnotationBase& annotation) override;
};

std::shared_ptr<IAnnotationFactory> MakeAnnotationKinds();

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFACTORY_H
