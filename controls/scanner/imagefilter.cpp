// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/imagefilter.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/text.h"

namespace capturon {
namespace {

// Passes pictures through a chain of filters that turn or realign them. AddPicture takes a piece,
// Emit hands it to the next filter or keeps it, and GetResult fetches the finished page from the
// end of the chain and clears the state for the next one. The rotate filter has to collect the
// whole page first, since a turned position depends on the page's size, while the align filter
// works piece by piece. Settings are properties whose names ignore case.
std::string KeyOf(const std::string& name) { return zt::text::UCase(name); }

// Converts a property to a whole number, or returns false if it holds none. True counts as -1, and
// fractions round half away from zero, so "2.5" gives 3.
bool ToInt(const FilterValue& v, int64_t& out) {
  if (const auto* i = std::get_if<int32_t>(&v)) return out = *i, true;
  if (const auto* b = std::get_if<bool>(&v)) return out = *b ? -1 : 0, true;
  if (const auto* d = std::get_if<double>(&v)) {
    // The limit lies just below the int64_t maximum of about 9.22e18, so llround cannot overflow.
    if (!std::isfinite(*d) || std::fabs(*d) > 9e18) return false;
    out = static_cast<int64_t>(std::llround(*d));
    return true;
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string t = zt::text::Trim(*s);
    if (t.empty()) return false;
    // strtod sets errno on a range error but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(d)) return false;
    out = static_cast<int64_t>(std::llround(d));
    return true;
  }
  return false;
}

// The leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20.
bool BitAt(const uint8_t* row, int32_t x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }
void SetBit(uint8_t* row, int32_t x) { row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); }

// Not for bilevel pictures, which pack eight pixels into a byte; every kind but grey counts as
// three bytes.
int BytesPerPixel(PictureKind kind) { return kind == PictureKind::kGrey ? 1 : 3; }

// Turns src; (x, y) of the input goes to where map says.
template <class Map>
std::unique_ptr<CPicture> Turn(const CPicture& src, int32_t outWidth, int32_t outLines,
                               int32_t alignment, Map map) {
  // outWidth and outLines must cover every position map gives, as the writes below are not
  // checked.
  auto out = CPicture::Blank(outWidth, outLines, alignment, src.Kind(), 0);
  if (!out) return nullptr;
  if (src.Kind() == PictureKind::kBilevel) {
    for (int32_t y = 0; y < src.Lines(); ++y) {
      const uint8_t* row = src.Line(y);
      for (int32_t x = 0; x < src.Width(); ++x) {
        // Only set bits are carried over, which relies on the new picture starting out cleared.
        if (!BitAt(row, x)) continue;
        int32_t ox, oy;
        map(x, y, ox, oy);
        SetBit(out->Line(oy), ox);
      }
    }
  } else {
    const int n = BytesPerPixel(src.Kind());
    for (int32_t y = 0; y < src.Lines(); ++y) {
      const uint8_t* row = src.Line(y);
      for (int32_t x = 0; x < src.Width(); ++x) {
        int32_t ox, oy;
        map(x, y, ox, oy);
        std::memcpy(out->Line(oy) + static_cast<std::size_t>(ox) * n,
                    row + static_cast<std::size_t>(x) * n, n);
      }
    }
  }
  return out;
}

std::unique_ptr<CPicture> Realigned(const CPicture& src, int32_t alignment) {
  auto out = CPicture::Blank(src.Width(), 0, alignment, src.Kind(), 0);
  if (!out || !out->MakeRoom(src.Lines()) || !out->AppendPictureLines(src, 0, INT32_MAX))
    return nullptr;
  return out;
}

// Blank is not given the resolution or the meaning of zero. The pixel values are copied unchanged,
// so without the latter black and white could swap.
void TakeOver(CPicture& out, const CPicture& src) {
  out.SetResolution(src.Resolution());
  out.SetWhiteIsZero(src.WhiteIsZero());
}

}  // namespace

CImageFilter::CImageFilter() { SetProperty("OutputAlignment", int32_t{1}); }

CImageFilter::~CImageFilter() = default;

void CImageFilter::SetProperty(const std::string& name, FilterValue value) {
  properties_[KeyOf(name)] = std::move(value);
}

FilterValue CImageFilter::GetProperty(const std::string& name) const {
  const auto it = properties_.find(KeyOf(name));
  return it == properties_.end() ? FilterValue{} : it->second;
}

// A value out of range is moved to the nearest limit; only one that is no number gives the
// default. The comparison is done in 64 bits, before narrowing.
int32_t CImageFilter::GetIntProperty(const std::string& name, int32_t defaultValue,
                                     int32_t minimum, int32_t maximum) const {
  int64_t v = 0;
  if (!ToInt(GetProperty(name), v)) return defaultValue;
  if (v < minimum) return minimum;
  if (v > maximum) return maximum;
  return static_cast<int32_t>(v);
}

std::string CImageFilter::GetStringProperty(const std::string& name,
                                            const std::string& defaultValue) const {
  const FilterValue v = GetProperty(name);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[32];
    // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", *d);
    return buf;
  }
  return defaultValue;
}

void CImageFilter::Emit(std::unique_ptr<CPicture> picture) {
  if (!picture) return;
  if (next_) {
    // The next filter must copy what it wants to keep, because this picture is destroyed when Emit
    // returns.
    next_->AddPicture(*picture);
    return;
  }
  outputs_.push_back(std::move(picture));
}

std::unique_ptr<CPicture> CImageFilter::GetResult() {
  std::unique_ptr<CPicture> result;
  if (next_) {
    result = next_->GetResult();
  } else if (!outputs_.empty()) {
    result = std::move(outputs_.front());
    for (std::size_t i = 1; i < outputs_.size(); ++i) {
      if (!result->AppendPictureLines(*outputs_[i], 0, INT32_MAX)) {
        result.reset();  // no memory: no picture rather than a part of one
        break;
      }
    }
  }
  // The qualified call clears only the base state and the filters after this one; a derived filter
  // has to clear its own.
  CImageFilter::Reset();
  return result;
}

void CImageFilter::Reset() {
  outputs_.clear();
  if (next_) next_->Reset();
}

void CRotateFilter::AddPicture(const CPicture& picture) {
  if (!collected_) {
    collected_ = CPicture::Copy(picture);
  } else if (!collected_->AppendPictureLines(picture, 0, INT32_MAX)) {
    collected_.reset();  // a page with a hole in it is no page
  }
}

std::unique_ptr<CPicture> CRotateFilter::GetResult() {
  if (!collected_) return CImageFilter::GetResult();
  const CPicture& in = *collected_;
  // An angle that is not 90, 180 or 270, such as 45, turns nothing; only the alignment is applied.
  const int32_t angle = GetIntProperty("Angle", 0, 0, 270);
  const int32_t alignment = GetIntProperty("OutputAlignment", 1, 1, 4);
  const int32_t w = in.Width(), h = in.Lines();
  std::unique_ptr<CPicture> out;
  if (angle == 90) {
    // A quarter turn clockwise. With 3 pixels by 2 lines, (0,0) goes to (1,0) and (2,1) to (0,2),
    // in a picture 2 wide with 3 lines.
    out = Turn(in, h, w, alignment, [h](int32_t x, int32_t y, int32_t& ox, int32_t& oy) {
      ox = h - 1 - y;
      oy = x;
    });
  } else if (angle == 270) {
    // A quarter turn the other way: with 3 pixels by 2 lines, (0,0) goes to (0,2), the bottom
    // left.
    out = Turn(in, h, w, alignment, [w](int32_t x, int32_t y, int32_t& ox, int32_t& oy) {
      ox = y;
      oy = w - 1 - x;
    });
  } else if (angle == 180) {
    out = Turn(in, w, h, alignment, [w, h](int32_t x, int32_t y, int32_t& ox, int32_t& oy) {
      ox = w - 1 - x;
      oy = h - 1 - y;
    });
  } else if (alignment == in.Alignment()) {
    // Nothing to change, so the page is handed on without a copy and collected_ becomes null.
    out = std::move(collected_);
  } else {
    out = Realigned(in, alignment);
  }
  // collected_ is null when the page itself was moved to out, which then already has its own
  // resolution.
  if (out && collected_) TakeOver(*out, *collected_);
  Emit(std::move(out));
  // CImageFilter::GetResult does not clear this member, so a page left here would have the next
  // one appended to it.
  collected_.reset();
  return CImageFilter::GetResult();
}

void CRotateFilter::Reset() {
  CImageFilter::Reset();
  collected_.reset();
}

void CAlignFilter::AddPicture(const CPicture& picture) {
  auto out = Realigned(picture, GetIntProperty("OutputAlignment", 1, 1, 4));
  if (out) TakeOver(*out, picture);
  Emit(std::move(out));
}

}  // namespace capturon
