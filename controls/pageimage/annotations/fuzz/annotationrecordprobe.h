// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_FUZZ_ANNOTATIONRECORDPROBE_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_FUZZ_ANNOTATIONRECORDPROBE_H

// Feeds bytes to the record reader of every drawn kind and the text kind; shared by the
// fuzz target and the brief fuzz run of the tests.

#include <string_view>

#include "controls/pageimage/annotations/drawnannotations.h"
#include "controls/pageimage/annotations/textannotation.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/pagefile/memorystream.h"

namespace Docuvant {

inline void ProbeAnnotationRecord(CDocuvantCtrl& owner, std::string_view bytes) {
  CRectangleAnnotation rectangle(owner);
  CHighlightAnnotation highlight(owner, false);
  CFillAnnotation fill(owner);
  CSquiggleAnnotation squiggle(owner);
  CStampAnnotation stamp(owner);
  CTextAnnotation text(owner, true, false);  // its record without text services
  CAnnotationBase* kinds[] = {&rectangle, &highlight, &fill, &squiggle, &stamp, &text};
  for (CAnnotationBase* k : kinds) {
    Vistrel::CMemoryStream s{std::string(bytes)};
    if (k->Load(s) == S_OK) {
      Vistrel::CMemoryStream out;
      k->Save(out, true);
    }
  }
}

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_FUZZ_ANNOTATIONRECORDPROBE_H
