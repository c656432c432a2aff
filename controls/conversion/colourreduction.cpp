// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/colourreduction.h"

#include <cstring>

namespace transmuto {
namespace {

// Looks for the smallest depth that holds a page's pixels and rewrites the page when that depth,
// or what the target accepts, calls for it. ReduceColours samples pixels, optionally scans the
// rest, and picks a Target; Convert then builds the new rows, header and palette in one pass.
// Pages already at the right depth come back with changed still false. Bilevel is the fallback
// when neither grey nor colour fits, so its own accept bit is not tested.
constexpr int kSamples = 50000;
// The weights add up to 1000000, so dividing a weighted sum by that gives 0..255 again, and white
// stays exactly 255.
constexpr int64_t kRedWeight = 212671, kGreenWeight = 715160, kBlueWeight = 72169;
// A level of 153 still turns black, 154 turns white.
constexpr int64_t kWhiteAbove = 153;

// The runtime library's sequence of pseudo-random numbers 0..32767.
int BuiltInRandom() {
  // Each thread has its own sequence, which runs on from page to page. The first step makes the
  // seed 2745024, so the first number is 41.
  thread_local uint32_t seed = 1;
  seed = seed * 214013u + 2531011u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

int64_t WeightedSum(const uint8_t* px) {
  return px[2] * kRedWeight + px[1] * kGreenWeight + px[0] * kBlueWeight;
}

// The depth a pixel needs, by the tests of the sampling.
int PixelNeeds(const uint8_t* px, int bytesPerPixel) {
  // Black and white need 1 bit, an equal triple such as 128, 128, 128 needs 8, and unequal bytes
  // need 24. An 8-bit pixel is taken as a grey level without a look at the palette.
  int found = 1;
  if (px[0] != 0 && px[0] != 255) found = 8;
  if (bytesPerPixel == 3 && (px[0] != px[1] || px[1] != px[2])) found = 24;
  return found;
}

enum class Target {
  kBilevelNonZero,
  kBilevelThreshold,
  kBilevelLuminance,
  kGreyFirst,
  kGreyLuminance,
  kColourFromGrey,
};

void Convert(const DibPage& src, Target target, ReducedPage& out) {
  const bool colour = target == Target::kColourFromGrey;
  const bool bilevel = !colour && target != Target::kGreyFirst && target != Target::kGreyLuminance;
  const int bits = bilevel ? 1 : colour ? 24 : 8;
  const int bpp = src.header.bitCount / 8;
  const int32_t width = src.header.width;
  const uint32_t rows = src.Rows();
  const std::size_t srcStride = src.Stride();
  const std::size_t stride = DibStride(width, bits);
  // The zero fill matters for bilevel rows: only white pixels are written below, so black and the
  // row padding rely on it.
  out.storage.assign(stride * rows, 0);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* s = src.rows + srcStride * y;
    uint8_t* d = out.storage.data() + stride * y;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* px = s + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
      if (bilevel) {
        bool white;
        // WeightedSum reads three bytes, so the luminance targets are for 24-bit sources only; the
        // others look at the first byte alone.
        if (target == Target::kBilevelNonZero) white = px[0] != 0;
        else if (target == Target::kBilevelThreshold) white = px[0] > kWhiteAbove;
        else white = WeightedSum(px) > kWhiteAbove * 1000000;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        if (white) d[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else if (colour) {
        std::memset(d + 3 * static_cast<std::size_t>(x), px[0], 3);
      } else {
        d[x] = target == Target::kGreyFirst ? px[0]
                                            : static_cast<uint8_t>(WeightedSum(px) / 1000000);
      }
    }
  }
  // The source's header is the starting point, so width and height carry over; rows were converted
  // in stored order, which keeps their direction.
  out.page = src;
  out.page.header.bitCount = static_cast<uint16_t>(bits);
  out.page.header.sizeImage = static_cast<uint32_t>(out.storage.size());
  // Zero stands for the full palette of the bit depth.
  out.page.header.clrUsed = 0;
  out.page.header.clrImportant = 0;
  if (bilevel) {
    out.page.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  } else if (colour) {
    out.page.palette.clear();
  } else {
    out.page.palette.resize(256);
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      out.page.palette[static_cast<std::size_t>(i)] = RgbQuad{v, v, v, 0};
    }
  }
  // The page now points into out.storage, so the two must stay together; moving the vector keeps
  // its buffer.
  out.page.rows = out.storage.data();
  out.page.rowBytes = out.storage.size();
  out.changed = true;
}

}  // namespace

int Luminance(uint8_t blue, uint8_t green, uint8_t red) {
  const uint8_t px[3] = {blue, green, red};
  return static_cast<int>(WeightedSum(px) / 1000000);
}

ReducedPage ReduceColours(const DibPage& source, uint32_t acceptedKinds, bool thorough,
                          const SampleRandom& random) {
  ReducedPage out;
  out.page = source;
  const int depth = source.header.bitCount;
  const int32_t width = source.header.width;
  const uint32_t rows = source.Rows();
  // Bilevel pages cannot get smaller, and other depths or empty pages are handed back as they are,
  // whatever the target accepts.
  if (depth == 1 || (depth != 8 && depth != 24) || width <= 0 || rows == 0) return out;
  const int bpp = depth / 8;
  const std::size_t stride = source.Stride();
  auto pixel = [&](uint32_t y, int64_t x) {
    return source.rows + stride * y + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
  };

  int found = 1;
  for (int i = 0; i < kSamples && found < depth; ++i) {
    const int64_t rx = random ? random() : BuiltInRandom();
    const int64_t ry = random ? random() : BuiltInRandom();
    // Scales 0..32767 onto 0..width-1 with both edges reachable: at width 1001, 16383 gives 499
    // and 32767 gives 1000. The mask keeps a caller's generator in range, and 64 bits hold the
    // product.
    const int64_t x = (rx & 0x7FFF) * (width - 1) / 32767;
    const auto y = static_cast<uint32_t>((ry & 0x7FFF) * (int64_t{rows} - 1) / 32767);
    const int need = PixelNeeds(pixel(y, x), bpp);
    if (need > found) found = need;
  }
  // The scan goes on from the depth sampling found, so it can only raise it.
  if (found < depth && thorough) {
    for (uint32_t y = 0; y < rows && found < depth; ++y) {
      for (int32_t x = 0; x < width && found < depth; ++x) {
        const int need = PixelNeeds(pixel(y, x), bpp);
        if (need > found) found = need;
      }
    }
  }

  const bool grey = (acceptedKinds & kAcceptGrey) != 0;
  if (found < depth) {
    if (found == 1) Convert(source, Target::kBilevelNonZero, out);
    else if (!grey) Convert(source, Target::kBilevelThreshold, out);
    else Convert(source, Target::kGreyFirst, out);
  } else if (depth == 24 && !(acceptedKinds & kAcceptColour)) {
    // Here the page really holds colour, so all three bytes are weighed instead of taking the
    // first.
    Convert(source, grey ? Target::kGreyLuminance : Target::kBilevelLuminance, out);
  } else if (depth == 8 && !grey) {
    // A page that needs all its grey levels, for a target without grey:
    // colour keeps them, bilevel is the last resort.
    Convert(source, acceptedKinds & kAcceptColour ? Target::kColourFromGrey
                                                  : Target::kBilevelThreshold,
            out);
  }
  return out;
}

}  // namespace transmuto
