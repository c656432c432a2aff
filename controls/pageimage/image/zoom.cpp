// Zandrel Tessaly - GPL-3.0-or-later
// Scaling and rotation of in-memory images.
#include "controls/pageimage/image/areazoom.h"
#include "controls/pageimage/image/deferredimage.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/renderzoomimage.h"
#include "controls/pageimage/image/resample.h"
#include "controls/pageimage/image/splitwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace ZNDImage {

namespace {
// Whole-image zooms whose result needs this many bytes are computed region
// by region on demand; from the second size on, at 1/n of the size and
// stretched when drawn.
constexpr std::size_t kDeferredBytes = 12582912;
constexpr std::size_t kReducedBytes = std::size_t{1} << 29;
// Reductions of a bilevel page to grey of this many pixels (a window's
// view of the page) are computed in bands side by side.
constexpr int kSplitPixels = 1 << 17;
constexpr int kBands = 8;
constexpr double kDegreesToRadians = 0.01745327777777778;  // 3.14159 / 180

int ScaledSide(int side, float percent) {
  const double v = std::floor(static_cast<double>(side) * percent);
  if (!(v >= 0)) return 0;  // negative or not a number
  return static_cast<int>(std::min(v / 100.0, 1.0e6));
}
}  // namespace

AreaZoom::AreaZoom(const KitImage& source, int resolution, const Rect& area, float percent,
                   int quality, bool bilevelAsGray, int bands)
    : source_(source),
      method_(percent < 100 ? MethodFor(quality, true)
                            : (quality == 0 ? ResampleMethod::Nearest : ResampleMethod::Linear)),
      bands_(std::max(bands, 1)) {
  area_ = area;
  area_.left = std::max(area_.left, 0);
  area_.top = std::max(area_.top, 0);
  area_.right = std::clamp(area_.right, area_.left, source_.width);
  area_.bottom = std::clamp(area_.bottom, area_.top, source_.height);
  auto side = [&](int len) {
    const double v = std::ceil(static_cast<double>(len) * percent * 0.01);
    return v > 0 ? static_cast<int>(std::min(v, 1.0e6)) : 0;
  };
  const int dw = side(area_.Width()), dh = side(area_.Height());
  asGray_ = bilevelAsGray && source_.bitsPerPixel == 1;
  // Reductions of a bilevel page to grey of a window's size are computed
  // in bands side by side.
  if (bands <= 0) bands_ = asGray_ && static_cast<int64_t>(dw) * dh >= kSplitPixels ? kBands : 1;
  if (!asGray_) {
    out_ = MakeImage(source_.bitsPerPixel, dw, dh, resolution);
    return;
  }
  // The bands write every pixel of every row, so the memory is not
  // cleared first; only the rows' padding is.
  out_ = CIplImage::ToFill(8, dw, dh, resolution);
  KitImage& into = out_->Kit();
  const auto used = static_cast<std::size_t>(into.width);
  if (into.widthStep > used)
    for (int y = 0; y < into.height; ++y) std::memset(into.Row(y) + used, 0, into.widthStep - used);
  gray_ = std::make_unique<BilevelGrayZoom>(source_, area_, into, Rect{0, 0, into.width, into.height},
                                            Rect{0, 0, into.width, into.height}, method_);
  // A zoom with nothing to compute writes nothing: it stays clear.
  if (gray_->SourceRows(into.height) == 0 && into.imageSize > 0) std::memset(into.data, 0, into.imageSize);
}

AreaZoom::~AreaZoom() {
  if (out_ != nullptr) out_->Release();
}

Rect AreaZoom::RowsOf(int band) const {
  const KitImage& into = out_->Kit();
  return {0, into.height * band / bands_, into.width, into.height * (band + 1) / bands_};
}

void AreaZoom::Band(int band) {
  KitImage& into = out_->Kit();
  const Rect whole{0, 0, into.width, into.height};
  if (asGray_) {
    const Rect rows = RowsOf(band);
    gray_->Rows(source_, into, rows.top, rows.bottom);
  } else {
    Resample(source_, area_, into, whole, RowsOf(band), method_);
  }
}

int AreaZoom::SourceRows(int band) const {
  if (!asGray_) return source_.height;  // not followed row by row: the whole source
  return gray_->SourceRows(RowsOf(band).bottom);
}

CIplImage* AreaZoom::Take() { return std::exchange(out_, nullptr); }

CIplImage* ZoomArea(const CIplImage& source, const Rect& area, float percent, int quality,
                    bool bilevelAsGray) {
  AreaZoom zoom(source.Kit(), source.GetResolution(), area, percent, quality, bilevelAsGray, 0);
  if (zoom.Bands() > 1) {
    // Each row of the result depends on its own source rows only.
    RunBands(zoom.Bands(), [&](int b) { zoom.Band(b); });
  } else {
    zoom.Band(0);
  }
  return zoom.Take();
}

CImage* CIplImage::Zoom(const Rect& area, float percent, int quality) {
  return ZoomArea(*this, area, percent, quality, false);
}

CImage* CIplImage::Zoom(float percent, int quality) {
  const int dw = ScaledSide(kit_.width, percent);
  const int dh = ScaledSide(kit_.height, percent);
  const std::size_t bytes =
      AlignedRowBytes(dw, kit_.bitsPerPixel) * static_cast<std::size_t>(dh);
  if (bytes >= kReducedBytes) {
    const auto n = static_cast<int>(
        std::ceil(std::sqrt(static_cast<double>(bytes) / static_cast<double>(kReducedBytes))));
    const int iw = ScaledSide(kit_.width, percent / static_cast<float>(n));
    const int ih = ScaledSide(kit_.height, percent / static_cast<float>(n));
    return new CRenderZoomImage(new CDeferredZoomIplImage(this, iw, ih, quality), n);
  }
  if (bytes >= kDeferredBytes) {
    return new CDeferredZoomIplImage(this, dw, dh, quality);
  }
  if (percent == 100.0f) return Clone();
  CIplImage* out = MakeLike(*this, dw, dh);
  Resample(kit_, {0, 0, kit_.width, kit_.height}, out->kit_, {0, 0, dw, dh},
           {0, 0, dw, dh}, MethodFor(quality, percent < 100));
  return out;
}

CImage* CIplImage::Rotate(double degrees) {
  const double theta = -degrees * kDegreesToRadians;
  const double c = std::cos(theta), s = std::sin(theta);
  const double w = kit_.width, h = kit_.height;
  const double xs[4] = {0, w * c, w * c + h * s, h * s};
  const double ys[4] = {0, -w * s, h * c - w * s, h * c};
  const double minX = std::min(0.0, *std::min_element(xs, xs + 4));
  const double maxX = std::max(0.0, *std::max_element(xs, xs + 4));
  const double minY = std::min(0.0, *std::min_element(ys, ys + 4));
  const double maxY = std::max(0.0, *std::max_element(ys, ys + 4));
  const int nw = static_cast<int>(maxX - minX + 0.5);
  const int nh = static_cast<int>(maxY - minY + 0.5);

  uint8_t background = 0;
  if (kit_.bitsPerPixel == 1) {
    background = GetPixel(24, 3) != 0 ? 255 : 0;
  } else if (kit_.bitsPerPixel == 8) {
    background = static_cast<uint8_t>(GetPixel(3, 3));
  } else {
    const uint32_t p = GetPixel(3, 3);
    background = ((p & 0xFF) + ((p >> 8) & 0xFF) + (p >> 16)) > 460 ? 255 : 0;
  }
  CIplImage* out = MakeLike(*this, nw, nh);
  KitImage& d = out->kit_;
  if (d.imageSize > 0) std::memset(d.data, background, d.imageSize);
  const int channels = kit_.bitsPerPixel == 1 ? 1 : kit_.bitsPerPixel / 8;
  for (int y = 0; y < nh; ++y) {
    uint8_t* row = d.Row(y);
    for (int x = 0; x < nw; ++x) {
      // Inverse of the rotation: where in the source this pixel comes from.
      const double u = x + 0.5 + minX, v = y + 0.5 + minY;
      const double sx = u * c - v * s - 0.5, sy = u * s + v * c - 0.5;
      if (sx < -0.5 || sy < -0.5 || sx > w - 0.5 || sy > h - 0.5) continue;
      if (kit_.bitsPerPixel == 1) {
        const int px = std::clamp(static_cast<int>(std::lround(sx)), 0, kit_.width - 1);
        const int py = std::clamp(static_cast<int>(std::lround(sy)), 0, kit_.height - 1);
        const bool white = (kit_.Row(py)[px >> 3] >> (7 - (px & 7))) & 1;
        const auto m = static_cast<uint8_t>(0x80 >> (x & 7));
        if (white) row[x >> 3] |= m;
        else row[x >> 3] &= static_cast<uint8_t>(~m);
        continue;
      }
      const int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, kit_.width - 1);
      const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, kit_.height - 1);
      const int x1 = std::min(x0 + 1, kit_.width - 1);
      const int y1 = std::min(y0 + 1, kit_.height - 1);
      const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
      const uint8_t* r0 = kit_.Row(y0);
      const uint8_t* r1 = kit_.Row(y1);
      for (int ch = 0; ch < channels; ++ch) {
        const double top = r0[x0 * channels + ch] * (1 - fx) + r0[x1 * channels + ch] * fx;
        const double bottom = r1[x0 * channels + ch] * (1 - fx) + r1[x1 * channels + ch] * fx;
        row[x * channels + ch] = static_cast<uint8_t>(top * (1 - fy) + bottom * fy + 0.5);
      }
    }
  }
  return out;
}

}  // namespace ZNDImage
