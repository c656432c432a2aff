// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the RTF text layer and parsed-text readers.
#include "controls/pageimage/fuzz/textlayerprobe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Docuvant::ProbeTextLayer(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
