// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voicemoduleports.h"

namespace vocalonModule {

// Holds the captions of the two reading boxes as function-local statics, built on the first call
// and handed out by reference, so callers share one list in a fixed order.
const std::vector<std::string>& ReadByCaptions() {
  static const std::vector<std::string> captions = {"Word",      "Phrase",  "Line",     "Sentence",
                                                    "Paragraph", "Heading", "Highlight"};
  return captions;
}

const std::vector<std::string>& ReadModeCaptions() {
  static const std::vector<std::string> captions = {"Continuous", "Self-paced", "Word by word"};
  return captions;
}

}  // namespace vocalonModule
