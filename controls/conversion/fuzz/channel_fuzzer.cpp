// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the virtual printer's channel records and pages.
#include <cstddef>
#include <cstdint>

#include "controls/conversion/fuzz/channelprobe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  transmuto::ProbeChannelBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
