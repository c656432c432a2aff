// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the Group 4 strip decoder: the first bytes
// choose the page's width, rows and bit order, the rest is the code.
#include "controls/pageimage/image/group4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t width = 1 + (data[0] | uint32_t{data[1]} << 8) % 6000;
  const uint32_t rows = 1 + data[2] % 64;
  const bool lowBitFirst = (data[3] & 1) != 0;
  ZNDImage::Group4Rows decoder(data + 4, size - 4, lowBitFirst, width);
  std::vector<uint8_t> row((width + 7) / 8);
  for (uint32_t y = 0; y < rows; ++y)
    if (!decoder.Next(row.data(), (y & 1) != 0)) break;
  return 0;
}
