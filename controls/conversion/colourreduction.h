// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_COLOURREDUCTION_H
#define CONTROLS_CONVERSION_COLOURREDUCTION_H

// Reducing a received page to the smallest depth that keeps its content
// and that the receiving program accepts.  Printers render most pages in
// colour even when they hold only black text; a bilevel page is far
// smaller and is what text recognition wants.
//
// Up to 50000 random pixels are sampled; with a thorough reduction, a page
// that sampling found to need fewer levels than its format is then scanned
// whole, stopping at the first pixel that proves its full depth.  Pixels are
// in the received page's order (24-bit: blue, green, red), so the luminance
// weights red, green and blue as BT.709 does.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/conversion/dibpage.h"

namespace transmuto {

// What a target accepts (bits may be combined); 0 = no images at all.
enum AcceptedImageKinds : uint32_t {
  kAcceptBilevel = 1,
  kAcceptGrey = 2,
  kAcceptColour = 4,
};

struct ReducedPage {
  DibPage page;                  // the source itself, or the new page
  std::vector<uint8_t> storage;  // the new page's rows
  bool changed = false;
};

// A number from 0 to 32767, as the sampling draws them.
using SampleRandom = std::function<int()>;

// The source must be Valid().  random may be empty for the built-in
// generator.
ReducedPage ReduceColours(const DibPage& source, uint32_t acceptedKinds, bool thorough,
                          const SampleRandom& random = {});

// The BT.709 luminance of a blue, green, red pixel, 0..255.
int Luminance(uint8_t blue, uint8_t green, uint8_t red);

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_COLOURREDUCTION_H
