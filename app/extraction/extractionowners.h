// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONOWNERS_H
#define APP_EXTRACTION_EXTRACTIONOWNERS_H

// The neighbours that answer their own share of what extraction asks:
// reading aloud (its face), the windows' notes (their marks kept with the
// page), the new text documents (the formats), the host of the shown
// page's word layer, the busy pointer (the text boxes) and spell-as-you-
// type.  UI thread only.

#include <cstdint>

namespace fileFormats {
class NewTextDocuments;
}
namespace OCR {
class WordLayerPorts;
}
namespace Spelling {
class SpellingStart;
}
namespace TextBoxModule {
class BusyPointers;
}

namespace Extraction {

// Reading aloud as extraction stops it: a reading under way stopped, and
// its text made again (clearImageSelection: the image word selection goes
// too).  Reading's face answers it.
class ExtractionReading {
 public:
  virtual ~ExtractionReading() = default;
  virtual void StopReadingIfActive() = 0;
  virtual void ResetReadingString(bool clearImageSelection) = 0;
};

// The windows' marks (highlights, sticky and text notes) kept with their
// page before the stored pages are read; forced: also when unchanged.
// The windows' notes answer it; true when they were kept.
class PageMarks {
 public:
  virtual ~PageMarks() = default;
  virtual bool CacheHSN(int16_t doc, bool force) = 0;
};

struct ExtractionOwners {
  ExtractionReading& reading;
  PageMarks& marks;
  // A new empty text document (its tag, 0 when none could be made).
  fileFormats::NewTextDocuments& newTexts;
  // The host of the shown page's word layer, which a layer of
  // extraction's own over a stored page calls too.
  OCR::WordLayerPorts& layer;
  // The hourglass over every window of the program while a long run works.
  TextBoxModule::BusyPointers& pointers;
  Spelling::SpellingStart& spelling;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONOWNERS_H
