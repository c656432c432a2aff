// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the formatted-text reader and writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtf/fuzz/richtextcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!zt::rtf::fuzz::CheckRichText(input).empty()) std::abort();
  return 0;
}
