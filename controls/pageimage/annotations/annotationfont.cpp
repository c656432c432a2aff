// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/annotationfont.h"

#include <algorithm>

#include "controls/pageimage/pagefile/memorystream.h"

namespace Docuvant {
namespace {
// Implements a shared font description with change watchers, a conversion to the drawing layer's
// font, and a versioned byte form. Set stores the new description before calling the watchers, so
// they read the new values through Get. Load takes the fields in the order Save writes them, so
// the two must change together, along with this version.
constexpr uint8_t kFontVersion = 1;
// A point size beyond this is no font anyone chose.
constexpr int64_t kMaxSize = 10000LL * 4000;
}  // namespace

FontPtr CAnnotationFont::Make() { return Make(Description{}); }
FontPtr CAnnotationFont::Make(Description d) {
  return std::make_shared<CAnnotationFont>(std::move(d));
}

void CAnnotationFont::Set(Description d) {
  description_ = std::move(d);
  // A watcher may unadvise itself: walk a copy.
  const std::vector<Entry> now = watchers_;
  for (const auto& e : now) e.watcher();
}

uint32_t CAnnotationFont::Advise(Watcher watcher) {
  // Cookies start at 1, which leaves 0 free for holders to mean "not watching".
  const uint32_t cookie = next_++;
  watchers_.push_back({cookie, std::move(watcher)});
  return cookie;
}

void CAnnotationFont::Unadvise(uint32_t cookie) {
  // An unknown cookie removes nothing, and the remaining watchers keep their order.
  std::erase_if(watchers_, [&](const Entry& e) { return e.cookie == cookie; });
}

zt::gdi::Font CAnnotationFont::ToGdi(int32_t scalePercent) const {
  zt::gdi::Font f;
  f.face = description_.name;
  // A size of 120000 at 50 percent gives 12.0 * 50 / 100 = 6 points.
  f.pointSize = static_cast<double>(description_.size) / 10000.0 * scalePercent / 100.0;
  f.bold = description_.weight >= 600;
  f.italic = description_.italic;
  f.underline = description_.underline;
  return f;
}

void CAnnotationFont::Save(Vistrel::CMemoryStream& s) const {
  s.WriteU8(kFontVersion);
  s.WriteArchiveString(description_.name);
  s.WriteU64(static_cast<uint64_t>(description_.size));
  s.WriteU16(static_cast<uint16_t>(description_.weight));
  s.WriteU16(static_cast<uint16_t>(description_.charset));
  // Italic with strike-through is stored as 1 | 4 = 5.
  s.WriteU8(static_cast<uint8_t>((description_.italic ? 1 : 0) | (description_.underline ? 2 : 0) |
                                 (description_.strikethrough ? 4 : 0)));
}

FontPtr CAnnotationFont::Load(Vistrel::CMemoryStream& s) {
  uint8_t version = 0, style = 0;
  uint16_t weight = 0, charset = 0;
  uint64_t size = 0;
  Description d;
  if (!s.ReadU8(version) || version != kFontVersion || !s.ReadArchiveString(d.name) ||
      !s.ReadU64(size) || !s.ReadU16(weight) || !s.ReadU16(charset) || !s.ReadU8(style))
    return nullptr;
  // Checked while still unsigned, because a huge value could turn negative in the cast below and
  // slip under the limit of 4000 points. A style above 7 has bits that Save never sets.
  if (size == 0 || size > static_cast<uint64_t>(kMaxSize) || style > 7) return nullptr;
  d.size = static_cast<int64_t>(size);
  d.weight = static_cast<int16_t>(weight);
  d.charset = static_cast<int16_t>(charset);
  d.italic = style & 1;
  d.underline = style & 2;
  d.strikethrough = style & 4;
  return Make(std::move(d));
}

}  // namespace Docuvant
