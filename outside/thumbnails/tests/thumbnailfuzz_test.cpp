// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry for a few seconds over mutated thumbnails, half of
// them with every chunk CRC fitted so the damage reaches the PNG decoder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "outside/thumbnails/tests/thumbnailfixture.h"
#include "outside/thumbnails/thumbnaillist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace zt::thumbnails {
namespace {

uint32_t Be32(const std::string& s, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Recomputes the CRC of every chunk whose length still fits.
void FitCrcs(std::string& s) {
  std::size_t at = 8;
  while (s.size() >= at + 12) {
    const uint32_t length = Be32(s, at);
    if (length > s.size() - at - 12) return;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.data() + at + 4), length + 4));
    for (int i = 0; i < 4; ++i) s[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

TEST(ThumbnailFuzz, MutatedThumbnailsNeverBreakTheReader) {
  const std::string seed = EncodeThumbnail(testing::PagePicture(4));
  std::mt19937 rng(20261215);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  while (std::chrono::steady_clock::now() < until || runs < 200) {
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits && !s.empty(); ++i) {
      switch (rng() % 3) {
        case 0: s[rng() % s.size()] = static_cast<char>(rng()); break;
        case 1: s.resize(rng() % (s.size() + 1)); break;
        default: s[8 + rng() % 40 % s.size()] ^= static_cast<char>(1 << (rng() % 8));
      }
    }
    if (rng() % 2) FitCrcs(s);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    ++runs;
  }
  EXPECT_GE(runs, 200);
}

}  // namespace
}  // namespace zt::thumbnails
