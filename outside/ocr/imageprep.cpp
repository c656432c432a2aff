// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/imageprep.h"

#include <cmath>

namespace zt::ocr::detail {
namespace {

// Below these the page is left as it is: a turn by less than a tenth of a
// degree changes nothing visible, and an unsure measure would do harm.
constexpr double kMinDeskewDegrees = 0.1;
constexpr double kMinDeskewConfidence = 3.0;

}  // namespace

PixPtr Invert(PixPtr pix) {
  if (!pix) return nullptr;
  pixInvert(pix.get(), pix.get());
  return pix;
}

PixPtr Despeckle(PixPtr pix) {
  if (!pix) return nullptr;
  if (pixGetDepth(pix.get()) == 1) {
    return PixPtr(pixSelectBySize(pix.get(), 3, 3, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE,
                                  nullptr));
  }
  PixPtr out(pixMedianFilter(pix.get(), 1, 1));
  if (out) pixCopyResolution(out.get(), pix.get());
  return out;
}

PixPtr TurnClockwise(PixPtr pix, int degrees) {
  if (!pix) return nullptr;
  const int quads = ((degrees / 90) % 4 + 4) % 4;
  if (quads == 0) return pix;
  PixPtr out(pixRotateOrth(pix.get(), quads));
  if (out) pixCopyResolution(out.get(), pix.get());
  return out;
}

PixPtr Deskew(PixPtr pix, double& angle) {
  angle = 0;
  if (!pix) return nullptr;
  PixPtr bw(pixGetDepth(pix.get()) == 1 ? pixClone(pix.get()) : pixConvertTo1(pix.get(), 128));
  if (!bw) return nullptr;
  l_float32 skew = 0, confidence = 0;
  if (pixFindSkew(bw.get(), &skew, &confidence) != 0 || confidence < kMinDeskewConfidence ||
      std::fabs(skew) < kMinDeskewDegrees) {
    return pix;
  }
  const l_int32 type = pixGetDepth(pix.get()) == 1 ? L_ROTATE_SHEAR : L_ROTATE_AREA_MAP;
  PixPtr out(pixRotate(pix.get(), static_cast<l_float32>(skew * M_PI / 180.0), type,
                       L_BRING_IN_WHITE, 0, 0));
  if (!out) return nullptr;
  pixCopyResolution(out.get(), pix.get());
  angle = skew;
  return out;
}

}  // namespace zt::ocr::detail
