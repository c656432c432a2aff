// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_TESTS_IMAGETESTING_H
#define CONTROLS_PAGEIMAGE_IMAGE_TESTS_IMAGETESTING_H

// Small images drawn from text for the tests: one row per string, one
// character per pixel ('#' black, '.' white for 1 bit; a hex digit d gives
// gray d * 17 for 8 bits).

#include "controls/pageimage/image/iplimage.h"

#include <string>
#include <vector>

namespace ZNDImage::testing {

inline CIplImage* FromRows(int bits, const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
  CIplImage* image = MakeImage(bits, w, h, 300);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (bits == 1) {
        image->SetPixel(x, y, c == '.' ? 1 : 0);
      } else {
        const int d = c >= 'a' ? c - 'a' + 10 : c - '0';
        image->SetPixel(x, y, static_cast<uint32_t>(d * 17) * 0x010101u);
      }
    }
  }
  return image;
}

inline std::vector<std::string> ToRows(CImage* image) {
  std::vector<std::string> rows;
  const char* hex = "0123456789abcdef";
  for (int y = 0; y < image->GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < image->GetWidth(); ++x) {
      const uint32_t p = image->GetPixel(x, y);
      if (image->GetBitsPerPixel() == 1) row += p ? '.' : '#';
      else row += hex[(p & 0xFF) / 17];
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace ZNDImage::testing

#endif  // CONTROLS_PAGEIMAGE_IMAGE_TESTS_IMAGETESTING_H
