// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TESTS_TIFFCHECK_H
#define CONTROLS_SCANNER_TESTS_TIFFCHECK_H

// What the tests read back from a written TIFF page.

#include <cstdint>
#include <string>
#include <vector>

namespace capturon::testing {

struct TiffFacts {
  bool ok = false;
  uint32_t width = 0, length = 0;
  uint16_t bitsPerSample = 0, samplesPerPixel = 0, compression = 0, photometric = 0;
  float xResolution = 0, yResolution = 0;
  std::vector<std::vector<uint8_t>> rows;  // each row's bytes, without padding
};

TiffFacts ReadTiff(const std::string& path);

}  // namespace capturon::testing

#endif  // CONTROLS_SCANNER_TESTS_TIFFCHECK_H
