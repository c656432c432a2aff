// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the preference file's reader: any bytes parse, their
// text written again reads back as it was written, and an entry set reads
// back whatever its names and value hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outside/prefs/prefdocument.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  zt::prefs::PrefDocument doc = zt::prefs::PrefDocument::Parse(input);
  const std::string once = doc.Serialize();
  Check(zt::prefs::PrefDocument::Parse(once).Serialize() == once);
  // Names and a value that hold every character the format escapes.
  const std::string section = "Fuzz]\\[;#", key = "K=e\\y\r", value = "v\r\nw\\=";
  doc.Set(section, key, value);
  const zt::prefs::PrefDocument back = zt::prefs::PrefDocument::Parse(doc.Serialize());
  Check(back.Get(section, key) == value);
  return 0;
}
