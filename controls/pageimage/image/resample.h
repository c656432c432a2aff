// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H
#define CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H

// Scaling of pixel buffers: a box of the source mapped onto a box of the
// destination, computing only a region of the destination, so the same
// code serves whole-image zooms, area zooms and the tiles of deferred
// zooms.  Source and destination have the same format.

#include "controls/pageimage/image/imagetypes.h"

namespace ZNDImage {

struct KitImage;

enum class ResampleMethod { Nearest, Linear, Blur, Area };

// The zoom quality: 0 nearest neighbour; 1 linear enlarging, a 2 x 2 blur
// reducing; anything else linear enlarging, area averaging reducing.
ResampleMethod MethodFor(int quality, bool reducing);

void Resample(const KitImage& source, const Rect& sourceBox,
              KitImage& destination, const Rect& destinationBox,
              const Rect& region, ResampleMethod method);

// The grey picture of a bilevel source (set bits 255, clear bits 0) scaled
// into an 8-bit destination exactly as Resample scales that picture, read
// straight from the bits.  Nothing is done for other formats.
void ResampleBilevelAsGray(const KitImage& source, const Rect& sourceBox,
                           KitImage& destination, const Rect& destinationBox,
                           const Rect& region, ResampleMethod method);

// The source rows [0, n) that ResampleBilevelAsGray reads for region
// with the same arguments (0 when it reads none).
int BilevelAsGraySourceRows(const KitImage& source, const Rect& sourceBox,
                            const KitImage& destination, const Rect& destinationBox,
                            const Rect& region, ResampleMethod method);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H
