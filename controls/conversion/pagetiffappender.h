// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_PAGETIFFAPPENDER_H
#define CONTROLS_CONVERSION_PAGETIFFAPPENDER_H

// Collecting a print job into one multi-page TIFF file, a page at a time.
//
// A path that holds no readable TIFF gets a new one-page file (written
// whole, beside it first, then renamed over it) by the page image library's
// writers: CCITT Group 4 for 1-bit pages, uncompressed for grey and colour.
// A file that holds pages gets the page appended as its new last page.
//
// Rows are padded to the alignment (1, 2 or 4 bytes); bottom-up rows (the
// last row is the top of the page) are stored top-down.  Colour rows are
// blue, green, red, as a received page holds them, and are stored as red,
// green, blue.  Width, height and resolutions are 16-bit values.
//
// An existing TIFF that cannot be opened for appending is never deleted:
// the page goes into a new file beside it (outcome.writtenTo names it) and
// the reason is in outcome.error.  libtiff's messages never reach the
// terminal.

#include <cstdint>
#include <string>

namespace transmuto {

struct AppendOutcome {
  std::string writtenTo;  // the file that took the page ("" when none did)
  std::string error;      // why the page did not go where it was asked to
};

// Each answers true when every row was written (or, for a page without
// width, height or rows on a new file, when nothing needed writing).
bool AppendBilevelPage(const std::string& path, uint16_t width, uint16_t height,
                       uint16_t xResolution, uint16_t yResolution, int photometric,
                       const uint8_t* rows, int alignment, bool bottomUp,
                       AppendOutcome* outcome = nullptr);
bool AppendGreyPage(const std::string& path, uint16_t width, uint16_t height,
                    uint16_t xResolution, uint16_t yResolution, const uint8_t* rows,
                    int alignment, bool bottomUp, AppendOutcome* outcome = nullptr);
bool AppendColourPage(const std::string& path, uint16_t width, uint16_t height,
                      uint16_t xResolution, uint16_t yResolution, const uint8_t* rows,
                      int alignment, bool bottomUp, AppendOutcome* outcome = nullptr);

// Pages of a TIFF file; 0 when it is missing or not a TIFF.
int TiffPageCount(const std::string& path);

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_PAGETIFFAPPENDER_H
