// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H
#define CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H

// Scaling of pixel buffers: a box of the source mapped onto a box of the
// destination, computing only a region of the destination, so the same
// code serves whole-image zooms, area zooms and the tiles of deferred
// zooms.  Source and destination have the same format.

#include "controls/pageimage/image/imagetypes.h"

#include <memory>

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

// How a zoom computes its pixels: with the processor's vector
// instructions where it has them, or in plain code throughout.  Both give
// the same bytes.
enum class ZoomCode { Vector, Plain };

// ResampleBilevelAsGray worked out once for a region and run for its rows
// in parts (the bands of a zoom, on any threads at once, each part once):
// the axes, the box edges and the widths of the boxes are the region's,
// not each part's.  Each row is that of the whole region.  The source and
// destination given to Rows are those it was made for.
class BilevelGrayZoom {
 public:
  BilevelGrayZoom(const KitImage& source, const Rect& sourceBox, const KitImage& destination,
                  const Rect& destinationBox, const Rect& region, ResampleMethod method,
                  ZoomCode code = ZoomCode::Vector);
  ~BilevelGrayZoom();
  BilevelGrayZoom(const BilevelGrayZoom&) = delete;
  BilevelGrayZoom& operator=(const BilevelGrayZoom&) = delete;

  // The region's destination rows [fromRow, toRow).
  void Rows(const KitImage& source, KitImage& destination, int fromRow, int toRow) const;
  // The source rows [0, n) that the region's rows above bottom read.
  int SourceRows(int bottom) const;

 private:
  struct Plan;
  std::unique_ptr<const Plan> plan_;  // null: nothing to compute
};

// The source rows [0, n) that ResampleBilevelAsGray reads for region
// with the same arguments (0 when it reads none).
int BilevelAsGraySourceRows(const KitImage& source, const Rect& sourceBox,
                            const KitImage& destination, const Rect& destinationBox,
                            const Rect& region, ResampleMethod method);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_RESAMPLE_H
