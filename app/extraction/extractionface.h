// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONFACE_H
#define APP_EXTRACTION_EXTRACTIONFACE_H

// What the frame, the keyboard layer, the options and printing ask of
// extraction: the Extract dialogs and the default note options on the
// active document, the colour options alone, and whether a highlight
// extraction runs.  DocumentExtraction implements it over the document
// windows.  UI thread only.

#include <cstdint>

namespace Extraction {

// Whether a highlight extraction runs; stop: it ends after the highlight
// in hand.  A document window is not left meanwhile.
class ExtractionProgress {
 public:
  virtual ~ExtractionProgress() = default;
  virtual bool ExtractionRunning(bool stop) = 0;
};

class FrameExtraction : public ExtractionProgress {
 public:
  virtual void ShowExtract() = 0;
  virtual void ShowExtractText() = 0;
  virtual void ShowNoteOptions() = 0;
  // The colour options alone: flavor 1 for printing, 0 for extraction.
  virtual void ShowHighlightOptions(int16_t flavor) = 0;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONFACE_H
