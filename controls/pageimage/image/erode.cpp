// Zandrel Tessaly - GPL-3.0-or-later
// Erosion (3 x 3, one pass) through leptonica.  For a 1-bit page the set
// bits, the white, are eroded, so dark strokes grow.
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/librarymessages.h"

#include <leptonica/allheaders.h>

#include <cstring>
#include <mutex>

namespace ZNDImage {

namespace {

void QuietLeptonica() {
  static std::once_flag once;
  std::call_once(once, [] {
    setMsgSeverity(L_SEVERITY_NONE);
    // Outside the page counts as set, so the edges are not eaten away.
    resetMorphBoundaryCondition(SYMMETRIC_MORPH_BC);
  });
}

// Our rows and leptonica's have the same 32-bit padding for 1 and 8 bits;
// leptonica keeps its bytes in native 32-bit words.
PIX* ToPix(const KitImage& k) {
  PIX* pix = pixCreate(k.width, k.height, k.bitsPerPixel == 24 ? 32 : k.bitsPerPixel);
  if (pix == nullptr) return nullptr;
  l_uint32* data = pixGetData(pix);
  const std::size_t wpl = static_cast<std::size_t>(pixGetWpl(pix));
  for (int y = 0; y < k.height; ++y) {
    const uint8_t* s = k.Row(y);
    l_uint32* line = data + wpl * static_cast<std::size_t>(y);
    if (k.bitsPerPixel == 24) {
      for (int x = 0; x < k.width; ++x, s += 3) {
        composeRGBPixel(s[2], s[1], s[0], line + x);
      }
    } else {
      std::memcpy(line, s, std::min(k.widthStep, wpl * 4));
    }
  }
  if (k.bitsPerPixel != 24) pixEndianByteSwap(pix);
  return pix;
}

void FromPix(PIX* pix, KitImage& k) {
  if (k.bitsPerPixel != 24) pixEndianByteSwap(pix);
  const l_uint32* data = pixGetData(pix);
  const std::size_t wpl = static_cast<std::size_t>(pixGetWpl(pix));
  for (int y = 0; y < k.height; ++y) {
    uint8_t* d = k.Row(y);
    const l_uint32* line = data + wpl * static_cast<std::size_t>(y);
    if (k.bitsPerPixel == 24) {
      for (int x = 0; x < k.width; ++x, d += 3) {
        l_int32 r, g, b;
        extractRGBValues(line[x], &r, &g, &b);
        d[0] = static_cast<uint8_t>(b);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(r);
      }
    } else {
      std::memcpy(d, line, std::min(k.widthStep, wpl * 4));
    }
  }
}

}  // namespace

void CIplImage::Erode(CImage* destination) {
  auto* target = dynamic_cast<CIplImage*>(destination);
  if (target == nullptr || target->GetWidth() != kit_.width ||
      target->GetHeight() != kit_.height ||
      target->GetBitsPerPixel() != kit_.bitsPerPixel) {
    ShowLibraryMessage(
        "The destination of CIplImage::Erode must be an image of the same "
        "size and format.");
    return;
  }
  if (kit_.width == 0 || kit_.height == 0) return;
  QuietLeptonica();
  PIX* source = ToPix(kit_);
  if (source == nullptr) throw std::bad_alloc();
  PIX* eroded = nullptr;
  if (kit_.bitsPerPixel == 1) eroded = pixErodeBrick(nullptr, source, 3, 3);
  else if (kit_.bitsPerPixel == 8) eroded = pixErodeGray(source, 3, 3);
  else eroded = pixColorMorph(source, L_MORPH_ERODE, 3, 3);
  pixDestroy(&source);
  if (eroded == nullptr) throw std::bad_alloc();
  FromPix(eroded, target->kit_);
  pixDestroy(&eroded);
}

CImage* CIplImage::Erode() {
  CIplImage* out = MakeLike(*this, kit_.width, kit_.height);
  try {
    Erode(out);
  } catch (...) {
    out->Release();
    throw;
  }
  return out;
}

}  // namespace ZNDImage
