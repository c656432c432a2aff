// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point: see fuzzbodies.h.
#include <cstddef>
#include <cstdint>

#include "controls/scanner/fuzz/fuzzbodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  capturon::fuzz::ProfileText(data, size);
  return 0;
}
