// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/windowwords.h"

#include "app/docwindow/documentwindows.h"
#include "app/ocrglue/windowwords.h"

namespace program {

// Gives a window its shown page back through the OCR glue, with a window lookup over the same
// documents.
void RestoreShownPage(app::Documents& docs, int16_t doc) {
  docwindow::TagWindows lookup{docs};
  ocrglue::RestoreShownPage(docs, lookup, doc);
}

}  // namespace program
