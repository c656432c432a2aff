// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the reading unit finders over document text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/reading/text/fuzz/unitscheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!Reading::fuzz::CheckUnits(input).empty()) std::abort();
  return 0;
}
