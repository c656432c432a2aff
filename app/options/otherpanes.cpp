// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/otherpanes.h"

#include "app/options/imagepanes.h"
#include "app/options/readingpane.h"
#include "app/options/scanningpane.h"
#include "app/options/textpane.h"
#include "app/options/writingpanes.h"

namespace Options {

// Makes the pane that belongs to a number on the given form and frame, and hands its ownership to
// the caller. It keeps no record, so a second call with the same number builds a second pane.
std::unique_ptr<OptionsPane> MakeOtherPane(int16_t pane, frmOptions& form, zt::forms::Frame& frame) {
  switch (pane) {
    case kReading: return std::make_unique<ReadingPane>(form, frame);
    case kScanning: return std::make_unique<ScanningPane>(form, frame);
    case kText: return std::make_unique<TextPane>(form, frame);
    case kImage: return std::make_unique<ImagePane>(form, frame);
    case kMagnifier: return std::make_unique<MagnifierPane>(form, frame);
    case kHighlighters: return std::make_unique<HighlightersPane>(form, frame);
    case kSpellCheck: return std::make_unique<SpellCheckPane>(form, frame);
    case kWordPrediction: return std::make_unique<WordPredictionPane>(form, frame);
  }
  // A number without a case ends here, so the caller must be ready for null.
  return nullptr;
}

}  // namespace Options
