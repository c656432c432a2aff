// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry for a few seconds over mutated colour streams, half
// of them with the CRC fitted so the damage reaches the JPEG reader and
// the overlay, so that every test run looks for crashes and overruns.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "outside/colorlayer/huevane.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace zt::colorlayer {
namespace {

TEST(ColourStreamFuzz, MutatedStreamsNeverBreakTheReader) {
  zt::gdi::Bitmap text(64, 48, 1), colour(64, 48, 24);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      colour.SetPixel(x, y, zt::gdi::Rgb(4 * x, 5 * y, 90));
  std::string seed;
  int32_t quality = 60;
  ASSERT_TRUE(Huevane().CompressImage(text, colour, seed, quality));

  std::mt19937 rng(20261215);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  while (std::chrono::steady_clock::now() < until || runs < 200) {
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < edits; ++i) {
      switch (rng() % 4) {
        case 0: s[rng() % s.size()] = static_cast<char>(rng()); break;
        case 1: s.resize(rng() % (s.size() + 1)); break;
        case 2: s.insert(rng() % (s.size() + 1), 1, static_cast<char>(rng())); break;
        default:
          if (s.size() > kHeaderSize) s[kHeaderSize + rng() % (s.size() - kHeaderSize)] ^= 1 << (rng() % 8);
      }
      if (s.empty()) s = seed;
    }
    if (rng() % 2 && s.size() >= kHeaderSize) {
      const uint32_t len = static_cast<uint32_t>(s.size() - kHeaderSize);
      const uint32_t crc = static_cast<uint32_t>(crc32(
          crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.data() + kHeaderSize), len));
      for (int i = 0; i < 4; ++i) {
        s[28 + i] = static_cast<char>((len >> (8 * i)) & 0xFF);
        s[32 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    ++runs;
  }
  EXPECT_GE(runs, 200);
}

}  // namespace
}  // namespace zt::colorlayer
