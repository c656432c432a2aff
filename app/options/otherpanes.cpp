// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/otherpanes.h"

#include "app/options/imagepanes.h"
#include "app/options/textpane.h"
#include "app/options/writingpanes.h"

namespace Options {

namespace {
class PlainPane : public OptionsPane {
 public:
  void Init() override { initialised = true; }
  void Save() override {}
};
}  // namespace

std::unique_ptr<OptionsPane> MakeOtherPane(int16_t pane, frmOptions& form, zt::forms::Frame& frame) {
  switch (pane) {
    case kText: return std::make_unique<TextPane>(form, frame);
    case kImage: return std::make_unique<ImagePane>(form, frame);
    case kMagnifier: return std::make_unique<MagnifierPane>(form, frame);
    case kHighlighters: return std::make_unique<HighlightersPane>(form, frame);
    case kSpellCheck: return std::make_unique<SpellCheckPane>(form, frame);
    case kWordPrediction: return std::make_unique<WordPredictionPane>(form, frame);
    default: return std::make_unique<PlainPane>();
  }
}

}  // namespace Options
