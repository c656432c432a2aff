// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/annotationfactory.h"

#include "controls/pageimage/annotations/drawnannotations.h"
#include "controls/pageimage/annotations/textannotation.h"

namespace Docuvant {

AnnotationPtr CAnnotationFactory::Create(AnnotationKind kind, CDocuvantCtrl& owner,
                                         const AnnotationCreateArgs& args) {
  switch (kind) {
    case AnnotationKind::Rectangle: return std::make_shared<CRectangleAnnotation>(owner);
    case AnnotationKind::Highlight:
      return std::make_shared<CHighlightAnnotation>(owner, args.hasBorder);
    case AnnotationKind::Fill: return std::make_shared<CFillAnnotation>(owner);
    case AnnotationKind::Squiggle: return std::make_shared<CSquiggleAnnotation>(owner);
    case AnnotationKind::Stamp: {
      auto stamp = std::make_shared<CStampAnnotation>(owner);
      stamp->SetPicture(args.picture);
      return stamp;
    }
    case AnnotationKind::Text: {
      auto text = std::make_shared<CTextAnnotation>(owner, args.multiline, args.noEdit);
      return text->Setup() ? text : nullptr;
    }
    case AnnotationKind::Label: {
      auto label = std::make_shared<CLabelAnnotation>(owner, args.multiline);
      return label->Setup() ? label : nullptr;
    }
    case AnnotationKind::Edit: return nullptr;
  }
  return nullptr;
}

void InstallAnnotationKinds() { SetAnnotationFactory(std::make_shared<CAnnotationFactory>()); }

}  // namespace Docuvant
