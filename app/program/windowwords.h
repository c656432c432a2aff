// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WINDOWWORDS_H
#define APP_PROGRAM_WINDOWWORDS_H

// A window's own recognised page given back after its pages were read,
// for the extraction's wiring.  UI thread only.  It is the OCR glue's
// (app/ocrglue/windowwords.h), handed on here.

#include <cstdint>

namespace app {
class Documents;
}

namespace program {

void RestoreShownPage(app::Documents& docs, int16_t doc);

}  // namespace program

#endif  // APP_PROGRAM_WINDOWWORDS_H
