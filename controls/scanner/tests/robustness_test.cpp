// Zandrel Tessaly - GPL-3.0-or-later
// The fuzz bodies over mutated and cut seeds, run briefly: damaged
// profile files, bitmaps and capability containers are refused or read,
// never crash or read out of bounds (the sanitizer runs tell).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "controls/scanner/fuzz/fuzzbodies.h"
#include "controls/scanner/picture.h"

namespace capturon {
namespace {

using Body = void (*)(const uint8_t*, std::size_t);

void Mutate(Body body, const std::string& seed, std::mt19937& rng) {
  auto run = [&](const std::string& s) {
    body(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  run(seed);
  for (std::size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 61) run(seed.substr(0, cut));
  for (int round = 0; round < 300; ++round) {
    std::string s = seed;
    for (int e = 1 + static_cast<int>(rng() % 5); e > 0 && !s.empty(); --e) {
      const std::size_t at = rng() % std::min<std::size_t>(s.size(), rng() % 2 ? 64 : s.size());
      s[at] = rng() % 3 == 0 ? static_cast<char>(0xFF) : static_cast<char>(rng());
    }
    run(s);
  }
}

std::string BitmapSeed(uint16_t bits, int32_t height) {
  const std::size_t table = bits == 8 ? 1024 : bits == 1 ? 8 : 0;
  const int32_t width = 9;
  const std::size_t line = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  std::string s(40 + table + line * 4, '\x5a');
  BitmapInfoHeader h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  std::memcpy(s.data(), &h, 40);
  return s;
}

TEST(Robustness, DamagedInputsFromOutsideNeverCrash) {
  std::mt19937 rng(2024);
  Mutate(fuzz::ProfileText,
         "; comment\r\n[Canon*]\r\nNativeScan=1\r\n[ConfigDataExists]\nExists=1\nVersion=-1197765220\n"
         "[Buttons]\n{A6C5A715-8C6E-11d2-977A-0000F87A926F}=1\n[Fuzz]\nKey=2\nKey=3\n",
         rng);
  for (uint16_t bits : {1, 8, 24})
    for (int32_t height : {4, -4}) Mutate(fuzz::Bitmap, BitmapSeed(bits, height), rng);
  // Each container kind, a one-byte kind code in front of the block.
  const std::string blocks[] = {
      std::string("\x00\x04\x00\x02\x00\x00\x00\x01\x00\x02\x00", 11),                 // array
      std::string("\x01\x07\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00"
                  "\x01\x00\x00\x00\x02\x00\x00\x00", 23),                               // enumeration
      std::string("\x02\x06\x00\x01\x00\x00\x00", 7),                                 // one value
      std::string("\x03\x07\x00\x00\x00\x00\x00\xe8\x03\x00\x00\x01\x00\x00\x00"
                  "\x00\x00\x00\x00\x00\x00\x00\x00", 23)};                              // range
  for (const std::string& b : blocks) Mutate(fuzz::Container, b, rng);
}

}  // namespace
}  // namespace capturon
