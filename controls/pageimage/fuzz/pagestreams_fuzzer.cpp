// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the control's readers of stored bytes: saved
// properties, pictures and page annotation streams.
#include "controls/pageimage/fuzz/pagestreamprobe.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::SetReporter([](bool, std::string_view) {});  // damage is expected here
  Docuvant::ProbePageStreams(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
