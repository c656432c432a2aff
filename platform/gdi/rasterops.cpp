// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/rasterops.h"

#include <algorithm>
#include <cstring>

namespace zt::gdi {
namespace {

// For one pattern byte, the result is a function of source and destination
// bits alone: four masks, one per (source, destination) pair.
struct RopMasks {
  // The digits are the source bit, then the destination bit: m10 holds the results for source 1
  // over destination 0.
  uint8_t m00, m01, m10, m11;
};

// Here sd is source << 1 | destination, and adding 4 selects the table entries for a set pattern
// bit. Each mask takes its bits from one entry where the pattern is 1 and from the other where it
// is 0. Table 0x55 gives 0xFF, 0, 0xFF, 0 whatever the pattern, which is NOT destination.
RopMasks MasksFor(uint8_t table, uint8_t pattern) {
  auto mask = [&](int sd) {
    const uint8_t withPattern = ((table >> (4 | sd)) & 1) ? 0xFF : 0x00;
    const uint8_t withoutPattern = ((table >> sd) & 1) ? 0xFF : 0x00;
    return static_cast<uint8_t>((pattern & withPattern) | (~pattern & withoutPattern));
  };
  return {mask(0), mask(1), mask(2), mask(3)};
}

inline uint8_t Apply(const RopMasks& m, uint8_t s, uint8_t d) {
  return static_cast<uint8_t>((~s & ~d & m.m00) | (~s & d & m.m01) | (s & ~d & m.m10) |
                              (s & d & m.m11));
}

}  // namespace

bool RopUsesDestination(uint32_t rop) {
  const auto t = static_cast<uint8_t>(rop >> 16);
  // Compares the entries that differ in the destination bit alone by shifting the odd ones onto
  // the even ones. For 0xCC both sides are 0x44, so the destination is not read; for 0x55 they are
  // 0x00 and 0x55.
  return ((t >> 1) & 0x55) != (t & 0x55);
}

bool RopUsesSource(uint32_t rop) {
  const auto t = static_cast<uint8_t>(rop >> 16);
  // The same with entries two apart, which differ in the source bit: 0xF0 gives 0x30 on both
  // sides, 0xCC gives 0x33 and 0x00.
  return ((t >> 2) & 0x33) != (t & 0x33);
}

uint8_t RopByte(uint8_t table, uint8_t pattern, uint8_t source, uint8_t destination) {
  return Apply(MasksFor(table, pattern), source, destination);
}

void ApplyRop(Bitmap& dst, const Rect& areaIn, const Bitmap* src, Point origin, uint32_t rop,
              Colour brush) {
  Rect area = areaIn.Intersect(dst.Bounds());
  const bool usesSource = RopUsesSource(rop);
  if (usesSource) {
    if (src == nullptr) return;
    // Keep the source inside its bitmap, moving the area with it.
    const Rect srcArea = Rect{origin.x, origin.y, origin.x + area.Width(),
                              origin.y + area.Height()}.Intersect(src->Bounds());
    // The offset from source to area. With the area at x 4 to 10 and origin x -2 it is 6; a source
    // 4 wide keeps columns 0 to 4, so the area shrinks to 6 to 10 and the origin becomes 0.
    const int dx = area.left - origin.x, dy = area.top - origin.y;
    area = srcArea.Offset(dx, dy).Intersect(area);
    origin = {area.left - dx, area.top - dy};
  }
  if (area.IsEmpty()) return;
  const auto table = static_cast<uint8_t>(rop >> 16);
  // In the byte order of a pixel: blue, green, red. The brush is the same for the whole call, so
  // the masks are worked out once.
  const RopMasks masks[3] = {MasksFor(table, static_cast<uint8_t>(BlueOf(brush))),
                             MasksFor(table, static_cast<uint8_t>(GreenOf(brush))),
                             MasksFor(table, static_cast<uint8_t>(RedOf(brush)))};
  const auto width = static_cast<std::size_t>(area.Width());
  for (int y = area.top; y < area.bottom; ++y) {
    uint8_t* d = dst.Row(y) + static_cast<std::size_t>(area.left) * 4;
    const uint8_t* s = usesSource
                           ? src->Row(origin.y + (y - area.top)) + static_cast<std::size_t>(origin.x) * 4
                           : nullptr;
    // The plain copy moves whole pixels, fourth byte included, while the loop below leaves that
    // byte as it was.
    if (table == 0xCC) {
      std::memcpy(d, s, width * 4);
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, d += 4) {
      // Reading 0 for a missing source changes nothing, as s is null only when the table gives the
      // same result for both source bits.
      for (int c = 0; c < 3; ++c) d[c] = Apply(masks[c], s ? s[c] : 0, d[c]);
      if (s) s += 4;
    }
  }
}

void FillRect(Bitmap& dst, const Rect& area, Colour colour) {
  ApplyRop(dst, area, nullptr, {}, kPatCopy, colour);
}

void InvertRect(Bitmap& dst, const Rect& area) {
  ApplyRop(dst, area, nullptr, {}, kDstInvert, 0);
}

void StretchCopy(Bitmap& dst, const Rect& target, const Bitmap& src, const Rect& sourceArea,
                 const Rect* clip) {
  if (target.IsEmpty() || sourceArea.IsEmpty()) return;
  Rect clipped = target.Intersect(dst.Bounds());
  if (clip != nullptr) clipped = clipped.Intersect(*clip);
  const int64_t tw = target.Width(), th = target.Height();
  const int64_t sw = sourceArea.Width(), sh = sourceArea.Height();
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    // Maps the centre of a target pixel into the source. From 2 rows to 4, rows 0 to 3 give 2/8,
    // 6/8, 10/8 and 14/8, hence 0, 0, 1, 1. It counts from the unclipped target, so clipping does
    // not shift the picture.
    const int64_t sy = sourceArea.top + ((2 * (y - target.top) + 1) * sh) / (2 * th);
    if (sy < 0 || sy >= src.Height()) continue;
    const uint8_t* srow = src.Row(static_cast<int>(sy));
    uint8_t* drow = dst.Row(y);
    for (int x = clipped.left; x < clipped.right; ++x) {
      const int64_t sx = sourceArea.left + ((2 * (x - target.left) + 1) * sw) / (2 * tw);
      if (sx < 0 || sx >= src.Width()) continue;
      std::memcpy(drow + static_cast<std::size_t>(x) * 4, srow + sx * 4, 4);
    }
  }
}

}  // namespace zt::gdi
