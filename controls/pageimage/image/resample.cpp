// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/resample.h"

#include "controls/pageimage/image/iplimage.h"

#include <algorithm>
#include <bit>  // std::endian
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>  // SSE2, which every x86-64 processor has
#endif

namespace ZNDImage {

namespace {

// Source span [first, last) of each destination coordinate, and for linear
// sampling the left sample with its weight (of 256) for the right one.
struct Axis {
  std::vector<int> first, last, lerpWeight;
};

Axis MakeAxis(int srcStart, int srcLen, int dstStart, int dstLen, int from,
              int to, ResampleMethod method) {
  Axis a;
  const int n = to - from;
  a.first.resize(static_cast<std::size_t>(n));
  a.last.resize(static_cast<std::size_t>(n));
  a.lerpWeight.resize(static_cast<std::size_t>(n));
  const int64_t sl = srcLen, dl = dstLen;
  for (int i = 0; i < n; ++i) {
    const int64_t d = from + i - dstStart;
    int first = 0, last = 0, weight = 0;
    switch (method) {
      case ResampleMethod::Nearest:
      case ResampleMethod::Blur:
        first = static_cast<int>(((2 * d + 1) * sl) / (2 * dl));
        last = method == ResampleMethod::Blur ? first + 2 : first + 1;
        break;
      case ResampleMethod::Area:
        first = static_cast<int>((d * sl) / dl);
        last = std::max(first + 1, static_cast<int>(((d + 1) * sl) / dl));
        break;
      case ResampleMethod::Linear: {
        // Centre of the destination pixel in source pixels, times 256.
        const int64_t pos = ((2 * d + 1) * sl * 256) / (2 * dl) - 128;
        const int64_t clamped = std::max<int64_t>(pos, 0);
        first = static_cast<int>(clamped >> 8);
        weight = static_cast<int>(clamped & 255);
        last = first + 2;
        break;
      }
    }
    first = std::clamp(first, 0, srcLen - 1);
    last = std::clamp(last, first + 1, srcLen);
    if (last - first < 2) weight = 0;
    a.first[static_cast<std::size_t>(i)] = srcStart + first;
    a.last[static_cast<std::size_t>(i)] = srcStart + last;
    a.lerpWeight[static_cast<std::size_t>(i)] = weight;
  }
  return a;
}

inline bool Bit(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// Set bits of each byte value (the build targets CPUs without a
// population-count instruction).
struct BitCounts {
  uint8_t of[256];
  constexpr BitCounts() : of() {
    for (int v = 0; v < 256; ++v) of[v] = static_cast<uint8_t>((v & 1) + ((v >> 1) & 1) + ((v >> 2) & 1) +
                                                             ((v >> 3) & 1) + ((v >> 4) & 1) +
                                                             ((v >> 5) & 1) + ((v >> 6) & 1) + (v >> 7));
  }
};
constexpr BitCounts kBitCounts;

// Each byte value spread over eight counters, one byte each, the leftmost
// pixel in the lowest byte: adding these up counts every column of up to
// 255 rows at once.
struct BitSpreads {
  uint64_t of[256];
  constexpr BitSpreads() : of() {
    for (int v = 0; v < 256; ++v) {
      uint64_t spread = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (v & (0x80 >> bit)) spread |= uint64_t{1} << (8 * bit);
      of[v] = spread;
    }
  }
};
constexpr BitSpreads kBitSpreads;

// White pixels (set bits) of a band of bilevel rows before x: the band's
// sums per whole byte, and the bits of the byte x falls in.
inline int WhiteBefore(const std::vector<const uint8_t*>& rows, const std::vector<int>& byteSums,
                       int x) {
  const int partial = x & 7;
  int white = byteSums[static_cast<std::size_t>(x >> 3)];
  if (partial != 0) {
    const unsigned mask = (0xFF00u >> partial) & 0xFF;
    for (const uint8_t* row : rows) white += kBitCounts.of[row[x >> 3] & mask];
  }
  return white;
}

// The column counts of a band's rows [y, y + count), count 1 to 4, added
// to the lanes (or, for the band's first rows, put in them): each lane is
// read and written once per four rows, each row byte is one table look-up.
// With sums, the band's last rows also turn each lane into its running
// sums (byte k the columns before k, of a band of at most 31 rows) and
// sums[b] into the columns before lane b; the row's total is returned.
template <bool kAdd, bool kSums>
int SpreadRows(const KitImage& src, int y, int count, int from, int n, uint64_t* lanes, int* sums) {
  const uint64_t* spread = kBitSpreads.of;
  const uint8_t* r0 = src.Row(y) + from;
  const uint8_t* r1 = src.Row(y + std::min(count - 1, 1)) + from;
  const uint8_t* r2 = src.Row(y + std::min(count - 1, 2)) + from;
  const uint8_t* r3 = src.Row(y + count - 1) + from;
  int sum = 0;
  auto put = [lanes, sums, &sum](int b, uint64_t v) {
    if constexpr (kAdd) v += lanes[b];
    if constexpr (kSums) {
      // No byte of the running sum can pass 8 x 31: one multiply gives
      // the sums within the lane.
      const uint64_t running = v * 0x0101010101010101ull;
      v = running << 8;
      sums[b] = sum;
      sum += static_cast<int>(running >> 56);
    }
    lanes[b] = v;
  };
  switch (count) {
    case 4:
      for (int b = 0; b < n; ++b)
        put(b, (spread[r0[b]] + spread[r1[b]]) + (spread[r2[b]] + spread[r3[b]]));
      break;
    case 3:
      for (int b = 0; b < n; ++b) put(b, spread[r0[b]] + spread[r1[b]] + spread[r2[b]]);
      break;
    case 2:
      for (int b = 0; b < n; ++b) put(b, spread[r0[b]] + spread[r1[b]]);
      break;
    default:
      for (int b = 0; b < n; ++b) put(b, spread[r0[b]]);
      break;
  }
  return sum;
}

// The white pixels in the boxes of one destination row, source row by
// source row (the rows are read in order, and each box costs a byte or two
// per row), handed to each(i, white) box by box from the left.  The
// scratch rows are kept from row to row; Prepare sets them up for one axis.
struct BoxCounter {
  std::vector<int> byteSums, columnSums;
  std::vector<uint64_t> lanes;
  std::vector<const uint8_t*> band;
  // Each box's right edge in columns from the first byte the boxes read,
  // and whether every box starts where the one before it ends (an area
  // reduction's boxes tile the row).
  // Unsigned: they index the lanes' bytes without widening.
  std::vector<uint32_t> edges;
  int from = 0, n = 0;
  uint32_t firstEdge = 0;
  bool tiled = false;

  void Prepare(const Axis& ax, int w) {
    from = ax.first[0] >> 3;
    n = ((ax.last[static_cast<std::size_t>(w) - 1] + 7) >> 3) - from;
    firstEdge = static_cast<uint32_t>(ax.first[0] - from * 8);
    edges.resize(static_cast<std::size_t>(w));
    tiled = true;
    for (int i = 0; i < w; ++i) {
      const auto si = static_cast<std::size_t>(i);
      edges[si] = static_cast<uint32_t>(ax.last[si] - from * 8);
      if (i > 0 && ax.first[si] != ax.last[si - 1]) tiled = false;
    }
  }

  // The white pixels of each column the boxes read over the rows
  // [y0, y1) (at most 255 of them), a byte each from column from * 8 on,
  // followed by eight zero bytes.  Byte k of a lane is its byte in memory
  // on a little-endian machine only.
  const uint8_t* Columns(const KitImage& src, int y0, int y1) {
    lanes.resize(static_cast<std::size_t>(n) + 1);
    lanes[static_cast<std::size_t>(n)] = 0;
    for (int y = y0; y < y1; y += 4) {
      const int count = std::min(4, y1 - y);
      if (y == y0) {
        SpreadRows<false, false>(src, y, count, from, n, lanes.data(), nullptr);
      } else {
        SpreadRows<true, false>(src, y, count, from, n, lanes.data(), nullptr);
      }
    }
    return reinterpret_cast<const uint8_t*>(lanes.data());
  }

  template <class Each>
  void Count(const KitImage& src, const Axis& ax, int y0, int y1, int w, Each&& each) {
    const int bytes = (src.width + 7) / 8;
    if (y1 - y0 <= 255) {
      // The white pixels of every column of the band, eight columns
      // per addition, then summed along the row: each box is then the
      // difference of two sums.  Only the bytes the boxes read.
      lanes.resize(static_cast<std::size_t>(n) + 1);
      lanes[static_cast<std::size_t>(n)] = 0;  // one past the end for the last edge
      uint64_t* within = lanes.data();
      const bool sumsInLanes = y1 - y0 <= 31;
      byteSums.resize(static_cast<std::size_t>(n) + 1);
      int* sums = byteSums.data();
      for (int y = y0; y < y1; y += 4) {
        const int count = std::min(4, y1 - y);
        const bool first = y == y0, last = y + count == y1;
        if (last && sumsInLanes) {
          sums[n] = first ? SpreadRows<false, true>(src, y, count, from, n, within, sums)
                          : SpreadRows<true, true>(src, y, count, from, n, within, sums);
        } else if (first) {
          SpreadRows<false, false>(src, y, count, from, n, within, nullptr);
        } else {
          SpreadRows<true, false>(src, y, count, from, n, within, nullptr);
        }
      }
      if (sumsInLanes) {
        // Each lane holds its running sums, so a box costs a lookup or two
        // and the row a pass over its bytes, not over its pixels.  The set
        // bits of the columns before x (from the first byte read): byte k
        // of a lane is its byte in memory on a little-endian machine.
        const auto* sumsBefore = reinterpret_cast<const unsigned*>(sums);
        auto before = [=](uint32_t x) {
          if constexpr (std::endian::native == std::endian::little) {
            return sumsBefore[x >> 3] + reinterpret_cast<const uint8_t*>(within)[x];
          } else {
            return sumsBefore[x >> 3] + static_cast<unsigned>((within[x >> 3] >> (8 * (x & 7))) & 0xFF);
          }
        };
        const uint32_t* edgeAt = edges.data();
        if (tiled) {
          unsigned atEdge = before(firstEdge);
          int i = 0;
          for (; i + 2 <= w; i += 2) {  // two boxes a turn: the loop costs as much as a box
            const unsigned middle = before(edgeAt[i]), next = before(edgeAt[i + 1]);
            each(i, middle - atEdge);
            each(i + 1, next - middle);
            atEdge = next;
          }
          if (i < w) each(i, before(edgeAt[i]) - atEdge);
          return;
        }
        const int base = from * 8;
        for (int i = 0; i < w; ++i)
          each(i, before(edgeAt[i]) -
                      before(static_cast<uint32_t>(ax.first[static_cast<std::size_t>(i)] - base)));
        return;
      }
      columnSums.resize(static_cast<std::size_t>(n) * 8 + 1);
      int sum = 0;
      columnSums[0] = 0;
      for (int b = 0; b < n; ++b) {
        uint64_t l = lanes[static_cast<std::size_t>(b)];
        int* at = &columnSums[static_cast<std::size_t>(b) * 8 + 1];
        for (int bit = 0; bit < 8; ++bit, l >>= 8) {
          sum += static_cast<int>(l & 0xFF);
          at[bit] = sum;
        }
      }
      const int base = from * 8;
      for (int i = 0; i < w; ++i) {
        const auto si = static_cast<std::size_t>(i);
        each(i, columnSums[static_cast<std::size_t>(ax.last[si] - base)] -
                    columnSums[static_cast<std::size_t>(ax.first[si] - base)]);
      }
    } else {
      // A band too tall for byte counters (a strong reduction): sums
      // per byte of all its rows, each box two lookups.
      band.clear();
      for (int y = y0; y < y1; ++y) band.push_back(src.Row(y));
      byteSums.assign(static_cast<std::size_t>(bytes) + 1, 0);
      for (int b = 0; b < bytes; ++b) {
        int bandSum = 0;
        for (const uint8_t* row : band) bandSum += kBitCounts.of[row[b]];
        byteSums[static_cast<std::size_t>(b) + 1] = byteSums[static_cast<std::size_t>(b)] + bandSum;
      }
      for (int i = 0; i < w; ++i) {
        const auto si = static_cast<std::size_t>(i);
        each(i, WhiteBefore(band, byteSums, ax.last[si]) - WhiteBefore(band, byteSums, ax.first[si]));
      }
    }
  }
};

}  // namespace

ResampleMethod MethodFor(int quality, bool reducing) {
  if (quality == 0) return ResampleMethod::Nearest;
  if (!reducing) return ResampleMethod::Linear;
  return quality == 1 ? ResampleMethod::Blur : ResampleMethod::Area;
}

namespace {

// The region kept inside the destination box and buffer, the source box
// inside the source; false when nothing is left to compute.
bool ClipBoxes(const KitImage& src, const Rect& srcBox, const KitImage& dst, const Rect& dstBox,
               Rect& sbox, Rect& region) {
  region.left = std::max({region.left, dstBox.left, 0});
  region.top = std::max({region.top, dstBox.top, 0});
  region.right = std::min({region.right, dstBox.right, dst.width});
  region.bottom = std::min({region.bottom, dstBox.bottom, dst.height});
  sbox = srcBox;
  sbox.left = std::max(sbox.left, 0);
  sbox.top = std::max(sbox.top, 0);
  sbox.right = std::min(sbox.right, src.width);
  sbox.bottom = std::min(sbox.bottom, src.height);
  return !(region.IsEmpty() || sbox.IsEmpty() || dstBox.IsEmpty());
}

}  // namespace

void Resample(const KitImage& src, const Rect& srcBox, KitImage& dst,
              const Rect& dstBox, const Rect& regionIn, ResampleMethod method) {
  Rect region = regionIn, sbox;
  if (!ClipBoxes(src, srcBox, dst, dstBox, sbox, region)) return;
  const bool bilevel = src.bitsPerPixel == 1;
  // Linear sampling of a bilevel page is its nearest neighbour.
  if (bilevel && method == ResampleMethod::Linear) method = ResampleMethod::Nearest;
  const Axis ax = MakeAxis(sbox.left, sbox.Width(), dstBox.left, dstBox.Width(),
                           region.left, region.right, method);
  const Axis ay = MakeAxis(sbox.top, sbox.Height(), dstBox.top, dstBox.Height(),
                           region.top, region.bottom, method);
  const int channels = bilevel ? 1 : src.bitsPerPixel / 8;
  const int w = region.Width();
  BoxCounter boxes;
  if (bilevel && method != ResampleMethod::Nearest) boxes.Prepare(ax, w);

  for (int j = 0; j < region.Height(); ++j) {
    const auto sj = static_cast<std::size_t>(j);
    uint8_t* out = dst.Row(region.top + j);
    const int y0 = ay.first[sj], y1 = ay.last[sj];
    if (bilevel) {
      auto put = [&](int i, bool white) {
        const int x = region.left + i;
        const auto m = static_cast<uint8_t>(0x80 >> (x & 7));
        if (white) out[x >> 3] |= m;
        else out[x >> 3] &= static_cast<uint8_t>(~m);
      };
      if (method == ResampleMethod::Nearest) {
        for (int i = 0; i < w; ++i) put(i, Bit(src.Row(y0), ax.first[static_cast<std::size_t>(i)]));
      } else {
        boxes.Count(src, ax, y0, y1, w, [&](int i, int white) {
          const auto si = static_cast<std::size_t>(i);
          put(i, 2 * white >= (ax.last[si] - ax.first[si]) * (y1 - y0));
        });
      }
      continue;
    }
    if (channels == 1 && method != ResampleMethod::Area) {
      // Grey pages, the usual case: one pass per method, no per-pixel switch.
      uint8_t* d = out + region.left;
      const uint8_t* r0 = src.Row(y0);
      if (method == ResampleMethod::Nearest) {
        for (int i = 0; i < w; ++i) d[i] = r0[ax.first[static_cast<std::size_t>(i)]];
      } else if (method == ResampleMethod::Linear) {
        const int wy = ay.lerpWeight[sj];
        const uint8_t* r1 = src.Row(y1 - y0 > 1 ? y0 + 1 : y0);
        for (int i = 0; i < w; ++i) {
          const auto si = static_cast<std::size_t>(i);
          const int x0 = ax.first[si], wx = ax.lerpWeight[si];
          const int xr = ax.last[si] - x0 > 1 ? x0 + 1 : x0;
          const int top = r0[x0] * (256 - wx) + r0[xr] * wx;
          const int bottom = r1[x0] * (256 - wx) + r1[xr] * wx;
          d[i] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
      } else {  // the 2 x 2 blur, or what of it lies inside the source
        const bool twoRows = y1 - y0 > 1;
        const uint8_t* r1 = src.Row(twoRows ? y0 + 1 : y0);
        for (int i = 0; i < w; ++i) {
          const auto si = static_cast<std::size_t>(i);
          const int x0 = ax.first[si];
          const bool twoCols = ax.last[si] - x0 > 1;
          int sum = r0[x0], total = 1;
          if (twoCols) sum += r0[x0 + 1], ++total;
          if (twoRows) {
            sum += r1[x0], ++total;
            if (twoCols) sum += r1[x0 + 1], ++total;
          }
          d[i] = static_cast<uint8_t>((sum + total / 2) / total);
        }
      }
      continue;
    }
    for (int i = 0; i < w; ++i) {
      const auto si = static_cast<std::size_t>(i);
      uint8_t* d = out + static_cast<std::size_t>(region.left + i) * channels;
      const int x0 = ax.first[si], x1 = ax.last[si];
      for (int c = 0; c < channels; ++c) {
        int value;
        if (method == ResampleMethod::Nearest) {
          value = src.Row(y0)[x0 * channels + c];
        } else if (method == ResampleMethod::Linear) {
          const int wx = ax.lerpWeight[si], wy = ay.lerpWeight[sj];
          const int xr = x1 - x0 > 1 ? x0 + 1 : x0, yb = y1 - y0 > 1 ? y0 + 1 : y0;
          const uint8_t* r0 = src.Row(y0);
          const uint8_t* r1 = src.Row(yb);
          const int top = r0[x0 * channels + c] * (256 - wx) + r0[xr * channels + c] * wx;
          const int bottom = r1[x0 * channels + c] * (256 - wx) + r1[xr * channels + c] * wx;
          value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        } else {
          int sum = 0, total = 0;
          for (int y = y0; y < y1; ++y) {
            const uint8_t* row = src.Row(y);
            for (int x = x0; x < x1; ++x) sum += row[x * channels + c];
            total += x1 - x0;
          }
          value = (sum + total / 2) / total;
        }
        d[c] = static_cast<uint8_t>(value);
      }
    }
  }
}

namespace {

// Each byte value as its eight pixels, one byte each, 1 for a set bit,
// the leftmost first.
struct BitBytes {
  uint8_t of[256][8];
  constexpr BitBytes() : of() {
    for (int v = 0; v < 256; ++v)
      for (int bit = 0; bit < 8; ++bit) of[v][bit] = static_cast<uint8_t>((v >> (7 - bit)) & 1);
  }
};
constexpr BitBytes kBitBytes;

// The set bits of the bytes [fromByte, toByte) of a row, plus those of a
// second row when there is one, as one count per pixel: eight pixels per
// addition, each count in a byte of its own, so no carry crosses pixels.
void CountBits(const uint8_t* r0, const uint8_t* r1, int fromByte, int toByte,
               std::vector<uint8_t>& out) {
  out.resize(static_cast<std::size_t>(toByte - fromByte) * 8);
  uint8_t* at = out.data();
  for (int b = fromByte; b < toByte; ++b, at += 8) {
    uint64_t v;
    std::memcpy(&v, kBitBytes.of[r0[b]], 8);
    if (r1 != nullptr) {
      uint64_t u;
      std::memcpy(&u, kBitBytes.of[r1[b]], 8);
      v += u;
    }
    std::memcpy(at, &v, 8);
  }
}

// Whether the bits [from, to) of a bilevel row are all set (white).
bool AllSet(const uint8_t* row, int from, int to) {
  if (from >= to) return true;
  const int first = from >> 3, last = (to - 1) >> 3;
  const auto head = static_cast<uint8_t>(0xFFu >> (from & 7));
  const auto tail = static_cast<uint8_t>(0xFF00u >> (((to - 1) & 7) + 1));
  if (first == last) return (row[first] | static_cast<uint8_t>(~(head & tail))) == 0xFF;
  if ((row[first] | static_cast<uint8_t>(~head)) != 0xFF) return false;
  if ((row[last] | static_cast<uint8_t>(~tail)) != 0xFF) return false;
  int b = first + 1;
  for (; b + 8 <= last; b += 8) {
    uint64_t v;
    std::memcpy(&v, row + b, 8);
    if (v != ~uint64_t{0}) return false;
  }
  for (; b < last; ++b)
    if (row[b] != 0xFF) return false;
  return true;
}

// The grey of an area box, (white * 255 + total / 2) / total, looked up
// in a table per total: a zoom's boxes come in a few sizes only, so each
// table is made once and a box costs a look-up instead of a division.
class AreaGreys {
 public:
  static uint8_t Of(int white, int total) {
    // In 32 bits while white * 255 cannot overflow them.
    if (total < (1 << 24)) {
      const auto t = static_cast<uint32_t>(total);
      return static_cast<uint8_t>((static_cast<uint32_t>(white) * 255u + t / 2) / t);
    }
    return static_cast<uint8_t>((int64_t{white} * 255 + total / 2) / total);
  }
  // Indexed by the white pixels; nullptr for boxes too large for a table.
  const uint8_t* Table(int total) {
    if (total > kMaxTotal) return nullptr;
    for (const auto& [t, table] : tables_)
      if (t == total) return table.data();
    std::vector<uint8_t> table(static_cast<std::size_t>(total) + 1);
    for (int white = 0; white <= total; ++white) table[static_cast<std::size_t>(white)] = Of(white, total);
    tables_.emplace_back(total, std::move(table));
    return tables_.back().second.data();
  }

 private:
  static constexpr int kMaxTotal = 4096;
  std::vector<std::pair<int, std::vector<uint8_t>>> tables_;
};

// The box widths a row's tables cover.
constexpr int kAreaWidths = 8;

// An area reduction's boxes laid out for the vector instructions, sixteen
// boxes at a time: each box's first column (as a byte of the counts
// BoxCounter::Columns makes), a mask of its width in bytes (at most eight
// columns) and its width; the arrays run on past the last box with empty
// boxes to a whole sixteen.  For each height of the rows' bands whose
// boxes hold at most 256 pixels, a reciprocal of each box's pixel count
// (65536 / total, or 65535 for a single pixel), so the grey, (white * 255
// + total / 2) / total, fits sixteen bits: the product's top half is the
// quotient or one less, and one step mends it.
struct VectorBoxes {
  static constexpr int kGroup = 16;
  static constexpr int kMaxWidth = 8;
  static constexpr int kMaxTotal = 256;
  std::vector<uint32_t> offsets;
  std::vector<uint64_t> masks;
  std::vector<uint16_t> widths;
  std::vector<std::pair<int, std::vector<uint16_t>>> reciprocals;  // by the bands' height

  // Null when no box of that height is laid out.
  const uint16_t* ReciprocalsOf(int height) const {
    for (const auto& [h, of] : reciprocals)
      if (h == height) return of.data();
    return nullptr;
  }
};

#if defined(__SSE2__)

// The boxes [0, w) of an area reduction (each at most kMaxWidth columns,
// the counts from column from * 8 on) laid out, with the reciprocals for
// each height of the region's bands that fits.
void LayOutVector(const Axis& ax, const Axis& ay, int from, int w, VectorBoxes& out) {
  const auto padded = static_cast<std::size_t>((w + VectorBoxes::kGroup - 1) / VectorBoxes::kGroup *
                                               VectorBoxes::kGroup);
  out.offsets.assign(padded, 0);
  out.masks.assign(padded, 0);
  out.widths.assign(padded, 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w); ++i) {
    const int width = ax.last[i] - ax.first[i];
    out.offsets[i] = static_cast<uint32_t>(ax.first[i] - from * 8);
    out.masks[i] = ~uint64_t{0} >> (64 - 8 * width);
    out.widths[i] = static_cast<uint16_t>(width);
  }
  // A reduction's bands come in two heights, and the last may be cut short.
  constexpr std::size_t kHeights = 4;
  int widest = 0;
  for (int i = 0; i < w; ++i)
    widest = std::max(widest, static_cast<int>(out.widths[static_cast<std::size_t>(i)]));
  for (std::size_t j = 0; j < ay.first.size(); ++j) {
    const int height = ay.last[j] - ay.first[j];
    if (out.ReciprocalsOf(height) != nullptr || height > 255 ||
        widest * height > VectorBoxes::kMaxTotal)
      continue;
    if (out.reciprocals.size() == kHeights) break;
    std::vector<uint16_t> of(padded);
    for (std::size_t i = 0; i < padded; ++i)
      of[i] = static_cast<uint16_t>(std::min(65535, 65536 / (out.widths[i] * height)));
    out.reciprocals.emplace_back(height, std::move(of));
  }
}

// Two boxes' white pixels, each summed in its half of the result (at most
// eight columns of at most 255), from their first columns' counts.
inline __m128i PairWhites(const uint8_t* first, const uint8_t* second, const uint64_t* masks) {
  __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
  v = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(v), reinterpret_cast<const double*>(second)));
  v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks)));
  return _mm_sad_epu8(v, _mm_setzero_si128());
}

// Eight boxes' greys as sixteen-bit values.
inline __m128i EightGreys(const uint8_t* counts, const uint32_t* offsets, const uint64_t* masks,
                          const uint16_t* widths, const uint16_t* reciprocal, __m128i rows) {
  const __m128i white = _mm_packs_epi32(
      _mm_packs_epi32(PairWhites(counts + offsets[0], counts + offsets[1], masks),
                      PairWhites(counts + offsets[2], counts + offsets[3], masks + 2)),
      _mm_packs_epi32(PairWhites(counts + offsets[4], counts + offsets[5], masks + 4),
                      PairWhites(counts + offsets[6], counts + offsets[7], masks + 6)));
  const __m128i total =
      _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(widths)), rows);
  const __m128i n =
      _mm_add_epi16(_mm_mullo_epi16(white, _mm_set1_epi16(255)), _mm_srli_epi16(total, 1));
  const __m128i q =
      _mm_mulhi_epu16(n, _mm_loadu_si128(reinterpret_cast<const __m128i*>(reciprocal)));
  const __m128i rest = _mm_sub_epi16(n, _mm_mullo_epi16(q, total));  // 0 to 2 * total - 1
  return _mm_sub_epi16(q, _mm_cmpgt_epi16(rest, _mm_sub_epi16(total, _mm_set1_epi16(1))));
}

// The greys of the boxes [0, w) of a row, from the white pixels of each
// column (counts, as BoxCounter::Columns makes them) of bands of height
// rows, into d.
void AreaGreysVector(const uint8_t* counts, const VectorBoxes& boxes, const uint16_t* reciprocal,
                     int height, int w, uint8_t* d) {
  const __m128i rows = _mm_set1_epi16(static_cast<short>(height));
  const uint32_t* offsets = boxes.offsets.data();
  const uint64_t* masks = boxes.masks.data();
  const uint16_t* widths = boxes.widths.data();
  for (int i = 0; i < w; i += VectorBoxes::kGroup) {
    const __m128i greys = _mm_packus_epi16(
        EightGreys(counts, offsets + i, masks + i, widths + i, reciprocal + i, rows),
        EightGreys(counts, offsets + i + 8, masks + i + 8, widths + i + 8, reciprocal + i + 8,
                   rows));
    if (i + VectorBoxes::kGroup <= w) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), greys);
    } else {  // the boxes past the last are left out
      alignas(16) uint8_t last[VectorBoxes::kGroup];
      _mm_store_si128(reinterpret_cast<__m128i*>(last), greys);
      std::memcpy(d + i, last, static_cast<std::size_t>(w - i));
    }
  }
}

#endif

}  // namespace

int BilevelAsGraySourceRows(const KitImage& src, const Rect& srcBox, const KitImage& dst,
                            const Rect& dstBox, const Rect& regionIn, ResampleMethod method) {
  Rect region = regionIn, sbox;
  if (src.bitsPerPixel != 1 || dst.bitsPerPixel != 8) return 0;
  if (!ClipBoxes(src, srcBox, dst, dstBox, sbox, region)) return 0;
  // Each destination row reads its span [first, last), and the spans only
  // move down the rows: the region's last row reads furthest.
  const Axis ay = MakeAxis(sbox.top, sbox.Height(), dstBox.top, dstBox.Height(),
                           region.bottom - 1, region.bottom, method);
  return ay.last[0];
}

// What every part of a region's rows shares: the clipped boxes, both axes,
// the box edges and the spread of the boxes' widths.
struct BilevelGrayZoom::Plan {
  Rect region;
  ResampleMethod method = ResampleMethod::Area;
  Axis ax, ay;
  int fromByte = 0, toByte = 0;
  BoxCounter boxes;  // prepared, its scratch rows empty
  std::vector<uint8_t> widthIndex;
  int narrowest = 0, widest = 0;
  VectorBoxes vector;  // no heights: every row in plain code
};

BilevelGrayZoom::BilevelGrayZoom(const KitImage& src, const Rect& srcBox, const KitImage& dst,
                                 const Rect& dstBox, const Rect& regionIn, ResampleMethod method,
                                 [[maybe_unused]] ZoomCode code) {
  Rect region = regionIn, sbox;
  if (src.bitsPerPixel != 1 || dst.bitsPerPixel != 8) return;
  if (!ClipBoxes(src, srcBox, dst, dstBox, sbox, region)) return;
  auto plan = std::make_unique<Plan>();
  plan->region = region;
  plan->method = method;
  plan->ax = MakeAxis(sbox.left, sbox.Width(), dstBox.left, dstBox.Width(), region.left,
                      region.right, method);
  plan->ay = MakeAxis(sbox.top, sbox.Height(), dstBox.top, dstBox.Height(), region.top,
                      region.bottom, method);
  const Axis& ax = plan->ax;
  const int w = region.Width();
  // The source columns every box reads, as pixel counts from this byte on.
  plan->fromByte = sbox.left >> 3;
  plan->toByte = (sbox.right + 7) >> 3;
  // Each box's width as an index into a row's tables, when the widths
  // span few enough values.
  if (method == ResampleMethod::Area) {
    plan->boxes.Prepare(ax, w);
    int narrowest = ax.last[0] - ax.first[0], widest = narrowest;
    for (int i = 1; i < w; ++i) {
      const int width = ax.last[static_cast<std::size_t>(i)] - ax.first[static_cast<std::size_t>(i)];
      narrowest = std::min(narrowest, width);
      widest = std::max(widest, width);
    }
    plan->narrowest = narrowest;
    plan->widest = widest;
    if (widest - narrowest < kAreaWidths) {
      plan->widthIndex.resize(static_cast<std::size_t>(w));
      for (int i = 0; i < w; ++i)
        plan->widthIndex[static_cast<std::size_t>(i)] = static_cast<uint8_t>(
            ax.last[static_cast<std::size_t>(i)] - ax.first[static_cast<std::size_t>(i)] - narrowest);
    }
#if defined(__SSE2__)
    if (code == ZoomCode::Vector && widest <= VectorBoxes::kMaxWidth)
      LayOutVector(ax, plan->ay, plan->boxes.from, w, plan->vector);
#endif
  }
  plan_ = std::move(plan);
}

BilevelGrayZoom::~BilevelGrayZoom() = default;

int BilevelGrayZoom::SourceRows(int bottom) const {
  if (!plan_) return 0;
  const int j = std::min(bottom, plan_->region.bottom) - plan_->region.top;
  return j > 0 ? plan_->ay.last[static_cast<std::size_t>(j) - 1] : 0;
}

void BilevelGrayZoom::Rows(const KitImage& src, KitImage& dst, int fromRow, int toRow) const {
  if (!plan_) return;
  const Plan& plan = *plan_;
  const Rect& region = plan.region;
  const ResampleMethod method = plan.method;
  const Axis& ax = plan.ax;
  const Axis& ay = plan.ay;
  const int w = region.Width();
  const int fromByte = plan.fromByte, toByte = plan.toByte;
  const int base = fromByte * 8;
  const std::vector<uint8_t>& widthIndex = plan.widthIndex;
  const int narrowest = plan.narrowest, widest = plan.widest;
  std::vector<uint8_t> c0, c1;
  int counted0 = -1, counted1 = -1;  // the source rows in c0 and c1
  BoxCounter boxes = plan.boxes;  // this part's own scratch rows
  AreaGreys greys;
  // Whether each source row is white over the columns the boxes read
  // (0 not yet known, 1 white, 2 not): a destination row whose source
  // rows all are is white under every method, and a page is mostly white.
  const int readFrom = ax.first[0], readTo = ax.last[static_cast<std::size_t>(w) - 1];
  std::vector<uint8_t> whiteRows(static_cast<std::size_t>(src.height), 0);
  auto allWhite = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uint8_t& known = whiteRows[static_cast<std::size_t>(y)];
      if (known == 0) known = AllSet(src.Row(y), readFrom, readTo) ? 1 : 2;
      if (known == 2) return false;
    }
    return true;
  };
  const int from = std::max(fromRow, region.top) - region.top;
  const int to = std::min(toRow, region.bottom) - region.top;
  // A set bit stands for 255, a clear one for 0: each formula below is the
  // grey one of Resample with those values put in.
  for (int j = from; j < to; ++j) {
    const auto sj = static_cast<std::size_t>(j);
    uint8_t* d = dst.Row(region.top + j) + region.left;
    const int y0 = ay.first[sj], y1 = ay.last[sj];
    if (allWhite(y0, y1)) {
      std::memset(d, 255, static_cast<std::size_t>(w));
      continue;
    }
    // Where destination column i's box starts in the counts.
    auto column = [&](int i) {
      return static_cast<std::size_t>(ax.first[static_cast<std::size_t>(i)] - base);
    };
    switch (method) {
      case ResampleMethod::Nearest:
        if (counted0 != y0) CountBits(src.Row(y0), nullptr, fromByte, toByte, c0), counted0 = y0;
        for (int i = 0; i < w; ++i) d[i] = static_cast<uint8_t>(c0[column(i)] * 255);
        break;
      case ResampleMethod::Linear: {
        const int wy = ay.lerpWeight[sj];
        const int yb = y1 - y0 > 1 ? y0 + 1 : y0;
        if (counted0 != y0) CountBits(src.Row(y0), nullptr, fromByte, toByte, c0), counted0 = y0;
        if (counted1 != yb) CountBits(src.Row(yb), nullptr, fromByte, toByte, c1), counted1 = yb;
        for (int i = 0; i < w; ++i) {
          const auto si = static_cast<std::size_t>(i);
          const int x0 = ax.first[si], wx = ax.lerpWeight[si];
          const std::size_t l = column(i);
          const std::size_t r = ax.last[si] - x0 > 1 ? l + 1 : l;
          const int top = 255 * (c0[l] * (256 - wx) + c0[r] * wx);
          const int bottom = 255 * (c1[l] * (256 - wx) + c1[r] * wx);
          d[i] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
        break;
      }
      case ResampleMethod::Blur: {
        // (white * 255 + total / 2) / total for 1, 2 or 4 pixels.
        static constexpr uint8_t kOfOne[2] = {0, 255};
        static constexpr uint8_t kOfTwo[3] = {0, 128, 255};
        static constexpr uint8_t kOfFour[5] = {0, 64, 128, 191, 255};
        const bool twoRows = y1 - y0 > 1;
        // c0 holds both rows' counts here; counted0 names the pair.
        const int pair = twoRows ? -2 - y0 : y0;
        if (counted0 != pair) {
          CountBits(src.Row(y0), twoRows ? src.Row(y0 + 1) : nullptr, fromByte, toByte, c0);
          counted0 = pair;
        }
        const uint8_t* ofOneColumn = twoRows ? kOfTwo : kOfOne;
        const uint8_t* ofTwoColumns = twoRows ? kOfFour : kOfTwo;
        for (int i = 0; i < w; ++i) {
          const auto si = static_cast<std::size_t>(i);
          const std::size_t x = column(i);
          if (ax.last[si] - ax.first[si] > 1) {
            d[i] = ofTwoColumns[c0[x] + c0[x + 1]];
          } else {
            d[i] = ofOneColumn[c0[x]];
          }
        }
        break;
      }
      case ResampleMethod::Area: {
#if defined(__SSE2__)
        if (const uint16_t* reciprocal = plan.vector.ReciprocalsOf(y1 - y0)) {
          AreaGreysVector(boxes.Columns(src, y0, y1), plan.vector, reciprocal, y1 - y0, w, d);
          break;
        }
#endif
        // The row's tables, one per box width; a row without them divides.
        const uint8_t* ofWidth[kAreaWidths] = {};
        bool looked = !widthIndex.empty();
        for (int k = 0; looked && k <= widest - narrowest; ++k)
          looked = (ofWidth[k] = greys.Table((narrowest + k) * (y1 - y0))) != nullptr;
        if (looked) {
          const uint8_t* index = widthIndex.data();
          boxes.Count(src, ax, y0, y1, w, [&](int i, unsigned white) { d[i] = ofWidth[index[i]][white]; });
          break;
        }
        boxes.Count(src, ax, y0, y1, w, [&](int i, int white) {
          const auto si = static_cast<std::size_t>(i);
          d[i] = AreaGreys::Of(white, (ax.last[si] - ax.first[si]) * (y1 - y0));
        });
        break;
      }
    }
  }
}

void ResampleBilevelAsGray(const KitImage& src, const Rect& srcBox, KitImage& dst,
                           const Rect& dstBox, const Rect& region, ResampleMethod method) {
  BilevelGrayZoom(src, srcBox, dst, dstBox, region, method).Rows(src, dst, region.top, region.bottom);
}

}  // namespace ZNDImage
