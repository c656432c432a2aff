// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_TESTS_ANNOTATIONFIXTURE_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_TESTS_ANNOTATIONFIXTURE_H

// The control's test fixture with the control made with the real
// annotation kinds, and small bitmaps written as rows of characters.

#include <string>
#include <vector>

#include "controls/pageimage/annotations/annotation.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/annotations/drawnannotations.h"
#include "controls/pageimage/tests/controlfixture.h"

namespace Docuvant::testing {

class KindsTest : public ControlTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new annotation of a kind, through the control's create member.
  AnnotationPtr Make(AnnotationKind kind, uint32_t colour = 0x00FFFF, bool border = false);
  std::string Record(CAnnotationBase& a) {
    Vistrel::CMemoryStream s;
    a.Save(s, true);
    return s.Bytes();
  }
};

// Rows of a bitmap: '.' white, '#' black, 'o' any other colour.
std::vector<std::string> Art(const zt::gdi::Bitmap& b);
std::string ArtText(const std::vector<std::string>& rows);

}  // namespace Docuvant::testing

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_TESTS_ANNOTATIONFIXTURE_H
