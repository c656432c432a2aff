// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/renderzoomimage.h"

#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/librarymessages.h"

#include <algorithm>
#include <vector>

namespace ZNDImage {

// Presents an inner image as if each of its pixels were an n_ by n_ block, without storing the
// enlarged pixels. Sizes are multiplied by n_ and coordinates divided by it on the way to inner_,
// which must not be null. Operations that make a new image run on the small inner one and pass
// through Wrap, so the result keeps the factor; Draw alone does the stretching, for the area asked
// for.
CRenderZoomImage::CRenderZoomImage(CImage* inner, int n)
    : inner_(inner), n_(std::max(1, n)) {
  CImage::SetResolution(inner->GetResolution());
}

CRenderZoomImage::~CRenderZoomImage() { inner_->Release(); }

// The new wrapper takes over the reference to result; a null from a failed inner operation is
// passed on instead of being wrapped.
CImage* CRenderZoomImage::Wrap(CImage* result) const {
  return result == nullptr ? nullptr : new CRenderZoomImage(result, n_);
}

int CRenderZoomImage::GetWidth() const { return inner_->GetWidth() * n_; }
int CRenderZoomImage::GetHeight() const { return inner_->GetHeight() * n_; }
int CRenderZoomImage::GetBitsPerPixel() const { return inner_->GetBitsPerPixel(); }
uint32_t CRenderZoomImage::GetPixel(int x, int y) {
  return inner_->GetPixel(x / n_, y / n_);
}
// Changes the whole block that shares the inner pixel: with n_ 3, writing x 6, 7 or 8 sets inner
// column 2.
void CRenderZoomImage::SetPixel(int x, int y, uint32_t v) {
  inner_->SetPixel(x / n_, y / n_, v);
}

void CRenderZoomImage::Draw(DrawTarget& target, const Rect& destination,
                            const Point& origin, uint32_t rasterOperation) {
  if (destination.IsEmpty() || target.pixels == nullptr) return;
  const int w = destination.Width(), h = destination.Height();
  const int ox = std::max(0, origin.x), oy = std::max(0, origin.y);
  const int tx0 = ox / n_, ty0 = oy / n_;
  // Counts the inner pixels touched, partly covered ones included: with n_ 4, ox 6 and w 10,
  // columns 6 to 15 need inner columns 1 to 3, so tw is 3.
  const int tw = (ox + w - 1) / n_ - tx0 + 1, th = (oy + h - 1) / n_ - ty0 + 1;
  // The inner area, drawn 1:1 into a small buffer, then stretched.
  std::vector<uint8_t> buffer(static_cast<std::size_t>(tw) * th * 4, 0);
  DrawTarget small{buffer.data(), static_cast<std::size_t>(tw) * 4, tw, th, 0};
  // A plain copy, because the raster operation needs the real destination pixels and is applied to
  // them below.
  inner_->Draw(small, {0, 0, tw, th}, {tx0, ty0}, kSrcCopy);
  const auto rop = static_cast<uint8_t>(rasterOperation >> 16);
  const uint8_t brush[3] = {static_cast<uint8_t>(target.brush),
                            static_cast<uint8_t>(target.brush >> 8),
                            static_cast<uint8_t>(target.brush >> 16)};
  // Destination pixels beyond the enlarged image stay as they are; an origin past its edge makes
  // this negative and the loop never runs.
  const int maxX = std::min(w, GetWidth() - ox);
  const int maxY = std::min(h, GetHeight() - oy);
  for (int j = 0; j < maxY; ++j) {
    const int dy = destination.top + j;
    if (dy < 0 || dy >= target.height) continue;
    const uint8_t* srow = buffer.data() + static_cast<std::size_t>((oy + j) / n_ - ty0) * tw * 4;
    uint8_t* drow = target.pixels + static_cast<std::size_t>(dy) * target.stride;
    for (int i = 0; i < maxX; ++i) {
      const int dx = destination.left + i;
      if (dx < 0 || dx >= target.width) continue;
      const uint8_t* s = srow + static_cast<std::size_t>((ox + i) / n_ - tx0) * 4;
      uint8_t* d = drow + static_cast<std::size_t>(dx) * 4;
      // The fourth byte of each destination pixel is left untouched.
      for (int c = 0; c < 3; ++c) d[c] = RasterOp(rop, brush[c], s[c], d[c]);
    }
  }
}

void CRenderZoomImage::SetMask(CImage*) {
  ShowLibraryMessage("CRenderZoomImage::SetMask is not implemented.");
}
CImage* CRenderZoomImage::XorCopy(uint32_t v) { return Wrap(inner_->XorCopy(v)); }
void CRenderZoomImage::Xor(uint32_t v) { inner_->Xor(v); }
CImage* CRenderZoomImage::Clone() { return Wrap(inner_->Clone()); }
CImage* CRenderZoomImage::Zoom(const Rect&, float, int) {
  ShowLibraryMessage("CRenderZoomImage::Zoom(const RECT &, ...) is not implemented.");
  return nullptr;
}
// The factor goes into the percentage, so the result is not wrapped: with n_ 4, 25 percent asks
// inner_ for 100.
CImage* CRenderZoomImage::Zoom(float percent, int quality) {
  return inner_->Zoom(percent * static_cast<float>(n_), quality);
}
CImage* CRenderZoomImage::ConvertBWToGray(bool z) { return Wrap(inner_->ConvertBWToGray(z)); }
CImage* CRenderZoomImage::ConvertToBW(bool e) { return Wrap(inner_->ConvertToBW(e)); }
CImage* CRenderZoomImage::ConvertToGray() { return Wrap(inner_->ConvertToGray()); }
CImage* CRenderZoomImage::Rotate(double d) { return Wrap(inner_->Rotate(d)); }
void CRenderZoomImage::Erode(CImage*) {
  ShowLibraryMessage("CRenderZoomImage::Erode(CImage *) is not implemented.");
}
CImage* CRenderZoomImage::Erode() { return Wrap(inner_->Erode()); }
// Counts come from the inner pixels and are not multiplied by the block size.
std::unique_ptr<ColorCube> CRenderZoomImage::GetColorHistogram() {
  return inner_->GetColorHistogram();
}
void CRenderZoomImage::MapColors(const ColorCube& c) { inner_->MapColors(c); }
std::unique_ptr<DibSection> CRenderZoomImage::GetBitmap() {
  ShowLibraryMessage("CRenderZoomImage::GetBitmap is not implemented.");
  return nullptr;
}
void CRenderZoomImage::SaveAsBMP(CFile&) {
  ShowLibraryMessage("CRenderZoomImage::SaveAsBMP is not implemented.");
}
void CRenderZoomImage::SaveAsTIFF(CFile&) {
  ShowLibraryMessage("CRenderZoomImage::SaveAsTIFF is not implemented.");
}

}  // namespace ZNDImage
