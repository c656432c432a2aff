// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the Windows bitmap reader.
#include "controls/pageimage/image/fuzz/imageprobe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZNDImage::ProbeImageFile(
      std::string(reinterpret_cast<const char*>(data), size), 2);
  return 0;
}
