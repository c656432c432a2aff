// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONDOCUMENTS_H
#define APP_EXTRACTION_EXTRACTIONDOCUMENTS_H

// What extraction asks of the document windows: the active one and its
// focus, a window's caption and change mark, and the open ones.  The
// document windows answer it as their own.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/modalneighbours.h"

namespace Extraction {

class ExtractionDocuments : public app::DocumentFocus {
 public:
  virtual std::string GetMyCaptionName(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  // The tags of the open windows, in tag order.
  virtual std::vector<int16_t> OpenDocs() = 0;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONDOCUMENTS_H
