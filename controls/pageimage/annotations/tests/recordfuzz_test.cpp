// Zandrel Tessaly - GPL-3.0-or-later
// Random mutations of stored annotation records, run briefly: the readers
// must neither crash nor read past their input.
#include "controls/pageimage/annotations/fuzz/annotationrecordprobe.h"
#include "controls/pageimage/annotations/tests/annotationfixture.h"

#include <random>

#include "platform/core/errors.h"

namespace Docuvant::testing {
namespace {

class RecordFuzz : public KindsTest {};

TEST_F(RecordFuzz, MutatedRecordsNeverCrash) {
  AnnotationPtr stamp = Make(AnnotationKind::Stamp);
  stamp->SetProperty("Picture", CPicture::FromBitmap(zt::gdi::Bitmap(2, 1)));
  stamp->put_Font(CAnnotationFont::Make());
  stamp->put_Text("text");
  const std::string seed = Record(*stamp);
  // The probe's annotations are not the control's: their moves are reported.
  zt::SetReporter([](bool, std::string_view) {});
  std::mt19937 rng(11);
  for (int round = 0; round < 1500; ++round) {
    std::string s = seed;
    for (int e = 0; e < 1 + static_cast<int>(rng() % 5); ++e) {
      const std::size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = static_cast<char>(rng()); break;
        case 1: s.insert(at, 1, static_cast<char>(rng() % 2 ? 0xFF : 0xFE)); break;
        default: s.resize(at); break;
      }
      if (s.empty()) s = seed;
    }
    ProbeAnnotationRecord(*ctl, s);
  }
  zt::SetReporter(nullptr);
}

}  // namespace
}  // namespace Docuvant::testing
