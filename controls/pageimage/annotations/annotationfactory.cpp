// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/annotationfactory.h"

#include "controls/pageimage/annotations/drawnannotations.h"
#include "controls/pageimage/annotations/editannotation.h"
#include "controls/pageimage/annotations/textannotation.h"
#include "controls/pageimage/docuvantctrl.h"

namespace Docuvant {

// Turns an annotation kind into a new object tied to its control, and gives the edit kind its
// on-screen host. Create takes from the arguments only what the chosen kind uses, and null is the
// one failure signal of both members. MakeAnnotationKinds wraps the factory in the interface
// pointer a control is given.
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
      // Setup runs on the finished object; when it returns false the new annotation is dropped and
      // the caller gets null.
      return text->Setup() ? text : nullptr;
    }
    case AnnotationKind::Label: {
      auto label = std::make_shared<CLabelAnnotation>(owner, args.multiline);
      return label->Setup() ? label : nullptr;
    }
    case AnnotationKind::Edit: return std::make_shared<CEditAnnotation>(owner, args.multiline);
  }
  // Catches a kind value that matches no case above.
  return nullptr;
}

std::unique_ptr<CAnnotationHost> CAnnotationFactory::CreateHost(CDocuvantCtrl& owner, CAnnotationBase& annotation) {
  // The cast yields null for every kind but edit. A host also needs the control's window, so a
  // control without one gets none; otherwise the caller owns the result.
  auto* edit = dynamic_cast<CEditAnnotation*>(&annotation);
  zt::forms::HostedControl* window = owner.Window();
  if (!edit || !window) return nullptr;
  return std::make_unique<CEditHost>(*window, *edit);
}

std::shared_ptr<IAnnotationFactory> MakeAnnotationKinds() {
  return std::make_shared<CAnnotationFactory>();
}

}  // namespace Docuvant
