// Zandrel Tessaly - GPL-3.0-or-later
// Random mutations and truncations of valid BMP and TIFF files, run
// briefly: the readers must refuse or read them, never crash or read out
// of bounds.
#include "controls/pageimage/image/fuzz/imageprobe.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/librarymessages.h"

#include <gtest/gtest.h>

#include "platform/testing/notices.h"

#include <random>

namespace ZNDImage {
namespace {

std::string Saved(int bits, bool tiff) {
  void* pixels = nullptr;
  ImageRef image(new CIplImage(bits, 37, 23, &pixels));
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) image->SetPixel(x, y, static_cast<uint32_t>((x * 977 + y * 131) % 256 * 0x010203));
  }
  image->SetResolution(200);
  CMemFile file;
  if (tiff) image->SaveAsTIFF(file);
  else image->SaveAsBMP(file);
  return file.Bytes();
}

TEST(ImageFileRobustness, MutatedFilesNeverCrash) {
  zt::testing::RecordedNotices notices;
  std::mt19937 rng(4711);
  for (bool tiff : {false, true}) {
    for (int bits : {1, 8, 24}) {
      const std::string seed = Saved(bits, tiff);
      ASSERT_NE(ProbeImageFile(seed, 0), 0u);
      for (std::size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 97) {
        ProbeImageFile(seed.substr(0, cut), 0);
      }
      for (int round = 0; round < 400; ++round) {
        std::string s = seed;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
          // Headers and directories are where lies matter: aim there often.
          const std::size_t span = rng() % 2 ? std::min<std::size_t>(s.size(), 200) : s.size();
          const std::size_t at = rng() % span;
          if (rng() % 3 == 0) {
            s[at] = static_cast<char>(0xFF);
          } else {
            s[at] = static_cast<char>(rng());
          }
        }
        ProbeImageFile(s, 0);
      }
    }
  }
}

}  // namespace
}  // namespace ZNDImage
