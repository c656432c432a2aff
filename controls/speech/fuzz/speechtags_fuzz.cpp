// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the speech tag language and everything that reads it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/speech/fuzz/fuzzchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!vocalon::fuzz::CheckTaggedText(input).empty()) std::abort();
  return 0;
}
