// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/drawnannotations.h"

#include <cmath>
#include <filesystem>
#include <regex>
#include <vector>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "platform/gdi/devicecontext.h"

namespace Docuvant {

namespace gdi = zt::gdi;

namespace {

// The picture answers of a stamp's "Picture" given as a file name.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x800A0035u);
constexpr HRESULT kInvalidPicture = static_cast<HRESULT>(0x800A01E1u);

// Keeps the context's clip and puts it back.
class ClipKeeper {
 public:
  // An empty old_ means the context had no clip, so the destructor clears the clip instead of
  // setting one.
  explicit ClipKeeper(gdi::DeviceContext& dc) : dc_(dc), old_(dc.ClipRect()) {}
  ~ClipKeeper() {
    if (old_) {
      dc_.SetClipRect(*old_);
    } else {
      dc_.ClearClip();
    }
  }
  // Intersects with the saved clip, not the current one: a second call replaces the first
  // narrowing, and the result stays inside the caller's clip.
  void Narrow(const gdi::Rect& r) { dc_.SetClipRect(old_ ? old_->Intersect(r) : r); }

 private:
  gdi::DeviceContext& dc_;
  std::optional<gdi::Rect> old_;
};

// Squared distance in RGB, so callers compare it with a squared tolerance and need no root. Black
// against white gives 3 * 255 * 255 = 195075.
int64_t Distance(gdi::Colour a, gdi::Colour b) {
  const int64_t r = gdi::RedOf(a) - gdi::RedOf(b), g = gdi::GreenOf(a) - gdi::GreenOf(b),
                bl = gdi::BlueOf(a) - gdi::BlueOf(b);
  return r * r + g * g + bl * bl;
}

}  // namespace

// Three pixels at scale 100, rounded to the nearest and at least 1. Scale 50 gives 200 / 100 = 2;
// scale 10 gives 80 / 100 = 0, which is raised to 1.
int32_t PenWidthAt(int32_t scale) { return std::max(1, (scale * 3 + 50) / 100); }

// Works off a stack of points. Each popped point is widened to a horizontal run, painted while it
// is measured, and the pixels beside the run in the next row are pushed. A part of the area that
// can only be reached by turning back towards the seed row stays unfilled.
void FloodFill(gdi::Bitmap& bitmap, gdi::Point seed, int32_t tolerance, gdi::Colour colour) {
  const int w = bitmap.Width(), h = bitmap.Height();
  // This also covers an empty bitmap, which has no pixel for the seed.
  if (seed.x < 0 || seed.y < 0 || seed.x >= w || seed.y >= h) return;
  auto get = [&](int x, int y) {
    // A pixel is four bytes in the order blue, green, red; the fourth is neither read here nor
    // written by paint.
    const uint8_t* p = bitmap.Row(y) + static_cast<std::size_t>(x) * 4;
    return gdi::Rgb(p[2], p[1], p[0]);
  };
  auto paint = [&](int x, int y) {
    uint8_t* p = bitmap.Row(y) + static_cast<std::size_t>(x) * 4;
    p[0] = static_cast<uint8_t>(gdi::BlueOf(colour));
    p[1] = static_cast<uint8_t>(gdi::GreenOf(colour));
    p[2] = static_cast<uint8_t>(gdi::RedOf(colour));
  };
  const gdi::Colour seedColour = get(seed.x, seed.y);
  // Nothing at all is painted in this case, not even neighbours of a slightly different colour
  // within the tolerance.
  if (seedColour == colour) return;
  // Widened before the multiplication so that a large tolerance cannot overflow. Squaring drops
  // the sign: -10 acts like 10.
  int64_t threshold = int64_t{tolerance} * tolerance;
  // With tolerance 10 the threshold is 100. A fill colour 8 steps of red away from the seed colour
  // has own = 64, so the threshold drops to 63 and painted pixels no longer match.
  const int64_t own = Distance(colour, seedColour);
  // Painted pixels must never match again, or the fill would not end: a
  // fill colour at exactly the tolerance counts as inside it too.
  if (own <= threshold) threshold = own - 1;
  auto matches = [&](int x, int y) { return Distance(get(x, y), seedColour) <= threshold; };

  std::vector<gdi::Point> points{seed};
  while (!points.empty()) {
    const gdi::Point p = points.back();
    points.pop_back();
    // The leftward scan includes p itself; the rightward one starts beside it, whether or not p
    // matched. If neither pixel matches, first ends at p.x + 1 and last at p.x, so the loop below
    // pushes nothing.
    int first = p.x;
    while (first >= 0 && matches(first, p.y)) paint(first--, p.y);
    ++first;
    int last = p.x + 1;
    while (last < w && matches(last, p.y)) paint(last++, p.y);
    --last;
    for (int x = first; x <= last; ++x) {
      // The seed row passes both tests and spreads both ways; a row below it goes on downwards
      // only, a row above it upwards only.
      if (p.y >= seed.y && p.y + 1 < h) points.push_back({x, p.y + 1});
      if (p.y <= seed.y && p.y > 0) points.push_back({x, p.y - 1});
    }
  }
}

// ---- rectangle

HRESULT CRectangleAnnotation::SetProperty(const std::string& name, const AnnotationValue& value) {
  // Any integer is taken. Draw reads its sign: zero is a plain outline, a positive number rounds
  // the corners and a negative one gives an ellipse.
  if (!SameName(name, "Rounding")) return CSimpleAnnotation::SetProperty(name, value);
  const auto n = ValueToInt(value);
  if (!n) return E_INVALIDARG;
  rounding_ = *n;  // seen at the next paint
  return S_OK;
}

HRESULT CRectangleAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (!SameName(name, "Rounding")) return CSimpleAnnotation::GetProperty(name, value);
  value = rounding_;
  return S_OK;
}

void CRectangleAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t scale,
                                bool, ZNDImage::CImage*, const gdi::Rect&) {
  const int32_t w = PenWidthAt(scale);
  // The pen is combined with the page by AND: drawn white-on-colour on a
  // bitmap of its own, then ANDed on.
  const int32_t m = w + 1;
  // The margin m on each side leaves room for the part of the pen that falls outside the target. A
  // target 100 wide at scale 100 has w = 3 and m = 4, so the bitmap is 109 wide.
  gdi::Bitmap shape(target.Width() + 2 * m + 1, target.Height() + 2 * m + 1);
  if (shape.IsEmpty()) return;
  // The same rectangle moved so that its top left corner lies at (m, m) of the bitmap; the Blit at
  // the end undoes the shift.
  const gdi::Rect r = target.Offset(m - target.left, m - target.top);
  const gdi::Pen pen{foreColor_, w, gdi::Pen::Style::Solid};
  const gdi::Brush hollow{gdi::kWhite, true};
  {
    // The inner block ends the drawing context before the bitmap is read by the Blit.
    gdi::MemoryDC sdc(shape, dc.LogPixelsX(), dc.LogPixelsY());
    if (rounding_ == 0) {
      sdc.DrawPolyline({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                        {r.left, r.bottom}, {r.left, r.top}},
                       pen);
    } else if (rounding_ > 0) {
      // Without an owner dpi stays 0, and the corner size comes out as 0.
      int16_t dpi = 0;
      if (CDocuvantCtrl* c = Owner()) c->get_PictureOriginalDPI(dpi);
      // rounding_ counts tenths of an inch at the picture's resolution. At 300 dpi, rounding_ 2
      // and scale 50, 300 * 2 / 10 = 60 image pixels, and 60 * 50 * 2 / 100 = 60 is the size
      // passed on.
      const int32_t corner = ((dpi * rounding_) / 10) * scale * 2 / 100;
      sdc.DrawRoundRect(r, corner, corner, pen, hollow);
    } else {
      sdc.DrawEllipse(r, pen, hollow);
    }
  }
  // AND with white leaves a page pixel as it is, so only the outline marks the page.
  dc.Blit({target.left - m, target.top - m}, shape, shape.Bounds(), gdi::kSrcAnd);
}

HRESULT CRectangleAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  s.WriteI32(rounding_);
  return S_OK;
}

bool CRectangleAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  // Cleared first, so that a record without the field makes ApplyOwn keep the present rounding_
  // instead of a value left from an earlier read.
  pending_.reset();
  if (s.Remaining() == 0) return true;  // an older record without it
  int32_t n = 0;
  if (!s.ReadI32(n)) return false;
  pending_ = n;
  return true;
}

void CRectangleAnnotation::ApplyOwn() {
  if (pending_) rounding_ = *pending_;
}

// ---- highlight

HRESULT CHighlightAnnotation::SetProperty(const std::string& name, const AnnotationValue& value) {
  if (!SameName(name, "BltOp")) return CSimpleAnnotation::SetProperty(name, value);
  const auto n = ValueToInt(value);
  if (!n) return E_INVALIDARG;
  // The raster code travels as a signed number in the property value; GetProperty casts it back,
  // so a code with the top bit set survives the round trip. It is not checked against a list of
  // operations.
  bltOp_ = static_cast<uint32_t>(*n);
  Invalidate();
  return S_OK;
}

HRESULT CHighlightAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (!SameName(name, "BltOp")) return CSimpleAnnotation::GetProperty(name, value);
  value = static_cast<int32_t>(bltOp_);
  return S_OK;
}

void CHighlightAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t,
                                bool, ZNDImage::CImage*, const gdi::Rect&) {
  const int32_t w = target.Width(), h = target.Height();
  if (w <= 0 || h <= 0) return;
  gdi::Bitmap block(w, h);
  // With the default AND, white paper takes backColor_ and black text stays black, which keeps the
  // text readable.
  block.Fill(backColor_);
  if (border_) {
    // The border is one pixel thick at every scale, lies inside the target and goes through bltOp_
    // like the rest of the block.
    for (int x = 0; x < w; ++x) block.SetPixel(x, 0, gdi::kBlack), block.SetPixel(x, h - 1, gdi::kBlack);
    for (int y = 0; y < h; ++y) block.SetPixel(0, y, gdi::kBlack), block.SetPixel(w - 1, y, gdi::kBlack);
  }
  dc.Blit({target.left, target.top}, block, block.Bounds(), bltOp_);
}

HRESULT CHighlightAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  s.WriteU32(border_ ? 1 : 0);
  s.WriteU32(bltOp_);
  return S_OK;
}

bool CHighlightAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  uint32_t border = 0;
  // The values go to the pending members, so a record cut short leaves border_ and bltOp_
  // untouched; ApplyOwn takes them over.
  if (!s.ReadU32(border) || !s.ReadU32(pendingOp_)) return false;
  pendingBorder_ = border != 0;
  return true;
}

void CHighlightAnnotation::ApplyOwn() {
  border_ = pendingBorder_;
  bltOp_ = pendingOp_;
  Invalidate();
}

// ---- fill

HRESULT CFillAnnotation::SetProperty(const std::string& name, const AnnotationValue& value) {
  if (SameName(name, "Fill")) {
    const auto b = ValueToBool(value);
    if (!b) return E_INVALIDARG;
    fill_ = *b;
  } else if (SameName(name, "Tolerance")) {
    const auto n = ValueToInt(value);
    if (!n) return E_INVALIDARG;
    tolerance_ = *n;
  } else {
    return CSimpleAnnotation::SetProperty(name, value);
  }
  Invalidate();
  return S_OK;
}

HRESULT CFillAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (SameName(name, "Fill")) {
    value = fill_;
  } else if (SameName(name, "Tolerance")) {
    value = tolerance_;
  } else {
    return CSimpleAnnotation::GetProperty(name, value);
  }
  return S_OK;
}

void CFillAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t, bool,
                           ZNDImage::CImage* page, const gdi::Rect& source) {
  // fill_ starts as false, so a new fill annotation draws nothing until "Fill" is set.
  if (!fill_ || page == nullptr) return;
  const int32_t w = target.Width(), h = target.Height();
  if (w <= 0 || h <= 0) return;
  const gdi::Colour colour = foreColor_;
  gdi::Bitmap work(w, h);
  // dest is the part of the work bitmap that the page covers. With source.left at -20, dest.left
  // becomes 20 and the page is read from column 0.
  gdi::Rect dest{0, 0, w, h};
  int32_t sx = source.left, sy = source.top;
  bool clipped = false;
  if (sx < 0) dest.left = -sx, sx = 0, clipped = true;
  if (sy < 0) dest.top = -sy, sy = 0, clipped = true;
  // For a page 1000 wide, sx = 900 and w = 300, the sum 1200 is too wide, so dest.right becomes 0
  // + 1000 - 900 = 100.
  if (dest.right - dest.left + sx > page->GetWidth())
    dest.right = dest.left + page->GetWidth() - sx, clipped = true;
  if (dest.bottom - dest.top + sy > page->GetHeight())
    dest.bottom = dest.top + page->GetHeight() - sy, clipped = true;
  // What lies beyond the page is painted in the fill colour.
  if (clipped) work.Fill(colour);
  // An annotation wholly off the page leaves dest without area, and the work bitmap is then the
  // plain fill colour.
  if (!dest.IsEmpty()) {
    ZNDImage::DrawTarget t{work.Pixels(), work.Stride(), work.Width(), work.Height(), 0};
    page->Draw(t, {dest.left, dest.top, dest.right, dest.bottom}, {sx, sy}, ZNDImage::kSrcCopy);
  }
  // The seed is the centre of the whole target, (100, 50) for 200 by 100, not of the part on the
  // page. If the centre lies off the page it already has the fill colour, and FloodFill returns
  // without changing the page's part.
  FloodFill(work, {w / 2, h / 2}, tolerance_, colour);
  // The unfilled pixels are copied too, so the page image replaces whatever was drawn earlier
  // under the target.
  dc.Blit({target.left, target.top}, work, work.Bounds(), gdi::kSrcCopy);
}

HRESULT CFillAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  s.WriteU32(fill_ ? 1 : 0);
  s.WriteI32(tolerance_);
  return S_OK;
}

bool CFillAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  uint32_t fill = 0;
  if (!s.ReadU32(fill) || !s.ReadI32(pendingTolerance_)) return false;
  pendingFill_ = fill != 0;
  return true;
}

void CFillAnnotation::ApplyOwn() {
  fill_ = pendingFill_;
  tolerance_ = pendingTolerance_;
  Invalidate();
}

// ---- squiggle

void CSquiggleAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t scale,
                               bool rendering, ZNDImage::CImage*, const gdi::Rect&) {
  if (rendering || target.Width() <= 0) return;  // on the screen only
  const int32_t w = PenWidthAt(scale), d = 3 * w;
  const gdi::Pen pen{foreColor_, w, gdi::Pen::Style::Solid};
  ClipKeeper clip(dc);
  // The line runs along the bottom edge, so one pen width below the target is left open for it.
  clip.Narrow({target.left, target.top, target.right, target.bottom + w});
  const int32_t bottom = target.bottom;
  std::vector<gdi::Point> points{{target.left, bottom}};
  // Below scale 50 the pen is 1 wide and d is 3, and the line is a zigzag: from 0 up to 3 and down
  // again at 6. The last period may pass target.right; the clip cuts it off.
  if (w == 1) {
    for (int32_t x = target.left; x < target.right; x += 2 * d) {
      points.push_back({x + d, bottom - d});
      points.push_back({x + 2 * d, bottom});
    }
  } else {
    // Half circles, below and then above the middle line.
    constexpr int kSteps = 8;
    // r keeps the half that the integer division in mid drops: with w = 3, d is 9, r is 4.5 and
    // mid is bottom - 4.
    const double r = d / 2.0, mid = bottom - d / 2;
    points = {{target.left, static_cast<int32_t>(mid)}};
    for (int32_t x = target.left; x < target.right; x += 2 * d) {
      for (int half = 0; half < 2; ++half) {
        // Each half circle is d wide, so the two are centred at x + r and x + d + r. y grows
        // downwards, so dir 1 bends the first one below the middle line.
        const double cx = x + half * d + r;
        const double dir = half == 0 ? 1.0 : -1.0;
        for (int i = 1; i <= kSteps; ++i) {
          // i starts at 1 because angle 0 is the point where the previous half circle ended.
          const double a = M_PI * i / kSteps;
          points.push_back({static_cast<int32_t>(std::lround(cx - r * std::cos(a))),
                            static_cast<int32_t>(std::lround(mid + dir * r * std::sin(a)))});
        }
      }
    }
  }
  dc.DrawPolyline(points, pen);
}

// ---- stamp

void CStampAnnotation::SetPicture(PicturePtr picture) {
  if (picture != picture_) picture_ = std::move(picture);
  Invalidate();
}

HRESULT CStampAnnotation::SetProperty(const std::string& name, const AnnotationValue& value) {
  if (!SameName(name, "Picture")) return CSimpleAnnotation::SetProperty(name, value);
  if (const auto* path = std::get_if<std::string>(&value)) {
    // A local file only: a URL is never fetched.
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]+:");
    // The pattern needs at least two characters before the colon, so a drive letter such as C: is
    // not taken for a scheme.
    if (std::regex_search(*path, scheme)) return kFileNotFound;
    std::error_code ec;
    // With an error code the test does not throw on a file system error but answers false, and the
    // path is reported as not found.
    if (!std::filesystem::is_regular_file(*path, ec)) return kFileNotFound;
    ZNDImage::ImageRef image;
    try {
      image.reset(ZNDImage::CreateImageFromFileName(path->c_str(), 0, 0));
    } catch (const ZNDImage::CFileException&) {
      // Not a picture: the stamp keeps the one it has.
      return kInvalidPicture;
    }
    if (!image) return kInvalidPicture;
    SetPicture(CPicture::FromImage(*image));
    return S_OK;
  }
  // A null picture is accepted here and empties the stamp, just as a value without content does
  // below.
  if (const auto* picture = std::get_if<PicturePtr>(&value)) {
    SetPicture(*picture);
    return S_OK;
  }
  if (std::holds_alternative<std::monostate>(value)) {
    SetPicture(nullptr);
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT CStampAnnotation::GetProperty(const std::string& name, AnnotationValue& value) const {
  if (!SameName(name, "Picture")) return CSimpleAnnotation::GetProperty(name, value);
  value = picture_;
  return S_OK;
}

void CStampAnnotation::Draw(gdi::DeviceContext& dc, const gdi::Rect& target, int32_t, bool,
                            ZNDImage::CImage*, const gdi::Rect&) {
  if (!picture_ || picture_->Bitmap().IsEmpty() || target.IsEmpty()) return;
  // The whole picture is stretched to the target, so its proportions change when the two shapes
  // differ.
  dc.StretchBlit(target, picture_->Bitmap(), picture_->Bitmap().Bounds());
}

HRESULT CStampAnnotation::SaveOwn(Vistrel::CMemoryStream& s) {
  if (!picture_) return E_POINTER;
  // Saved to a stream of its own first, because the length has to be written before the picture.
  Vistrel::CMemoryStream own;
  picture_->Save(own);
  s.WriteU32(static_cast<uint32_t>(own.Size()));
  s.Write(own.Bytes().data(), own.Size());
  return S_OK;
}

bool CStampAnnotation::ReadOwn(Vistrel::CMemoryStream& s) {
  pending_.reset();
  uint32_t length = 0;
  if (!s.ReadU32(length) || length > s.Remaining()) return false;
  std::string bytes(length, '\0');
  s.Read(bytes.data(), length);
  Vistrel::CMemoryStream own(std::move(bytes));
  pending_ = CPicture::Load(own);
  // Bytes left over mean that the length and the picture disagree, and the record is refused.
  // picture_ is not touched until ApplyOwn.
  return pending_ != nullptr && own.Remaining() == 0;
}

void CStampAnnotation::ApplyOwn() { SetPicture(pending_); }

}  // namespace Docuvant
