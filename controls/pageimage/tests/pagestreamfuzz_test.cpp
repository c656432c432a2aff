// Zandrel Tessaly - GPL-3.0-or-later
// Random mutations and truncations of stored control bytes, run briefly:
// the readers must neither crash nor read past their input.
#include "controls/pageimage/fuzz/pagestreamprobe.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/core/errors.h"

namespace Docuvant {
namespace {

std::string Seed() {
  Vistrel::CMemoryStream s;
  CDocuvantCtrl control(nullptr);
  control.put_MouseIcon(CPicture::FromIcon(zt::gdi::Bitmap(2, 2), {0, 0}));
  control.Save(s);
  std::string bytes = s.Bytes();
  Vistrel::CMemoryStream annotation;
  annotation.WriteArchiveString("Highlight");
  annotation.WriteU32(17);
  annotation.WriteI32(1), annotation.WriteI32(2), annotation.WriteI32(3), annotation.WriteI32(4);
  annotation.WriteArchiveString("");
  bytes += '\xFE' + annotation.Bytes() + '\xFE' + annotation.Bytes();
  return bytes;
}

TEST(PageStreamRobustness, MutatedBytesNeverCrash) {
  zt::SetReporter([](bool, std::string_view) {});  // damage is expected here
  const std::string seed = Seed();
  std::mt19937 rng(7);
  for (std::size_t cut = 0; cut <= seed.size(); cut += 3) ProbePageStreams(std::string_view(seed).substr(0, cut));
  for (int round = 0; round < 400; ++round) {
    std::string s = seed;
    for (int e = 0; e < 1 + static_cast<int>(rng() % 6); ++e) {
      const std::size_t at = rng() % s.size();
      if (rng() % 2) {
        s[at] = static_cast<char>(rng());
      } else {
        s.insert(at, 1, static_cast<char>(rng() % 2 ? 0xFF : 0xFE));
      }
    }
    ProbePageStreams(s);
  }
  zt::SetReporter(nullptr);
}

}  // namespace
}  // namespace Docuvant
