// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/binaryfilter.h"

#include <leptonica/allheaders.h>

#include <algorithm>

namespace capturon {
namespace {

struct PixFree {
  void operator()(PIX* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<PIX, PixFree>;

}  // namespace

std::unique_ptr<CPicture> AdaptiveBinary(const CPicture& grey, int32_t method, int32_t alignment) {
  const int32_t w = grey.Width(), h = grey.Lines();
  if (grey.Kind() != PictureKind::kGrey || w < 1 || h < 1) return nullptr;
  PixPtr in(pixCreate(w, h, 8));
  if (!in) return nullptr;
  const bool invert = grey.WhiteIsZero();
  l_uint32* data = pixGetData(in.get());
  const l_int32 wpl = pixGetWpl(in.get());
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* from = grey.Line(y);
    l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
    for (int32_t x = 0; x < w; ++x) SET_DATA_BYTE(line, x, invert ? 255 - from[x] : from[x]);
  }
  PIX* raw = nullptr;
  if (method == CAdaptiveBinaryFilter::kSauvola) {
    // Windows of about a sixth of an inch at 300 dpi; tiles keep each
    // piece of work small on a large page.
    const l_int32 nx = std::max(1, w / 1000), ny = std::max(1, h / 1000);
    if (pixSauvolaBinarizeTiled(in.get(), 25, 0.34f, nx, ny, nullptr, &raw) != 0) raw = nullptr;
  } else {
    // The paper is brought to one white first, then Otsu's threshold
    // splits ink from paper.
    l_int32 threshold = 0;
    raw = pixOtsuThreshOnBackgroundNorm(in.get(), nullptr, 10, 15, 100, 50, 255, 2, 2, 0.1f, &threshold);
  }
  PixPtr out(raw);
  if (!out || pixGetDepth(out.get()) != 1) return nullptr;
  auto page = CPicture::Blank(w, h, alignment, PictureKind::kBilevel, 0);
  if (!page) return nullptr;
  const l_uint32* bits = pixGetData(out.get());
  const l_int32 bwpl = pixGetWpl(out.get());
  const int32_t bytes = (w + 7) / 8;
  for (int32_t y = 0; y < h; ++y) {
    const l_uint32* line = bits + static_cast<std::ptrdiff_t>(y) * bwpl;
    uint8_t* to = page->Line(y);
    // Leptonica's 1 is black; a page's 0 is.
    for (int32_t b = 0; b < bytes; ++b) to[b] = static_cast<uint8_t>(~GET_DATA_BYTE(line, b));
    if (w % 8 != 0) to[bytes - 1] |= static_cast<uint8_t>(0xFF >> (w % 8));
  }
  page->SetResolution(grey.Resolution());
  return page;
}

void CAdaptiveBinaryFilter::AddPicture(const CPicture& picture) {
  if (!collected_) {
    collected_ = CPicture::Copy(picture);
  } else if (!collected_->AppendPictureLines(picture, 0, INT32_MAX)) {
    collected_.reset();  // a page with a hole in it is no page
  }
}

std::unique_ptr<CPicture> CAdaptiveBinaryFilter::GetResult() {
  if (collected_) {
    Emit(AdaptiveBinary(*collected_, GetIntProperty("Method", kOtsu, kOtsu, kSauvola),
                        GetIntProperty("OutputAlignment", 1, 1, 4)));
    collected_.reset();
  }
  return CImageFilter::GetResult();
}

void CAdaptiveBinaryFilter::Reset() {
  CImageFilter::Reset();
  collected_.reset();
}

}  // namespace capturon
