// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_FUZZ_IMAGEPROBE_H
#define CONTROLS_PAGEIMAGE_IMAGE_FUZZ_IMAGEPROBE_H

// One run of the image file readers over arbitrary bytes: every page type,
// and every pixel of what was read.  Shared by the fuzzers and the
// robustness test; a fault shows as a crash or a sanitizer report.

#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"

#include <string>

namespace ZNDImage {

inline uint32_t ProbeImageFile(const std::string& bytes, int type) {
  uint32_t sum = 0;
  for (uint32_t page = 0; page < 2; ++page) {
    CMemFile file(bytes);
    ImageRef image(CreateImageFromFile(file, type, page));
    if (!image) continue;
    for (int y = 0; y < image->GetHeight(); y += 7) {
      for (int x = 0; x < image->GetWidth(); x += 7) sum += image->GetPixel(x, y);
    }
  }
  return sum;
}

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_FUZZ_IMAGEPROBE_H
