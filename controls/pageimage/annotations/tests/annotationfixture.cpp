// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/tests/annotationfixture.h"

namespace Docuvant::testing {

// Gives each test a control made with the real annotation kinds, showing a 60 by 40 page at one to
// one. The kinds are set before the base set-up because that is where the control is made with
// them. Tear-down deletes the annotations first, while the control still exists.
void KindsTest::SetUp() {
  kinds = MakeAnnotationKinds();
  ControlTest::SetUp();
  ctl->SetPictureFromZNDImage(GrayPage(60, 40).get());
  OneToOne();
}

void KindsTest::TearDown() {
  ctl->DeleteAnnotations();
  ControlTest::TearDown();
}

// Colour and border reach only the highlight. A failed create is reported but does not stop the
// test, so the caller may get a null pointer.
AnnotationPtr KindsTest::Make(AnnotationKind kind, uint32_t colour, bool border) {
  AnnotationPtr a;
  HRESULT hr = E_FAIL;
  switch (kind) {
    case AnnotationKind::Rectangle: hr = ctl->CreateRectangleAnnotation(a); break;
    case AnnotationKind::Highlight: hr = ctl->CreateHighlightAnnotation(colour, border, a); break;
    case AnnotationKind::Fill: hr = ctl->CreateFillAnnotation(a); break;
    case AnnotationKind::Squiggle: hr = ctl->CreateSquiggleAnnotation(a); break;
    case AnnotationKind::Stamp: hr = ctl->CreateStampAnnotation(nullptr, a); break;
    case AnnotationKind::Edit: hr = ctl->CreateEditAnnotation(false, a); break;
    case AnnotationKind::Text: hr = ctl->CreateTextAnnotation(true, false, a); break;
    case AnnotationKind::Label: hr = ctl->CreateLabelAnnotation(true, a); break;
  }
  EXPECT_EQ(hr, S_OK);
  return a;
}

std::vector<std::string> Art(const zt::gdi::Bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const auto c = b.Pixel(x, y);
      // Two different colours both become 'o', so a test that cares which one must read the pixel.
      row += c == zt::gdi::kWhite ? '.' : c == zt::gdi::kBlack ? '#' : 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

std::string ArtText(const std::vector<std::string>& rows) {
  std::string s;
  for (const auto& r : rows) s += r + "\n";
  return s;
}

}  // namespace Docuvant::testing
