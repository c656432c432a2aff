// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the patch manifest: any bytes either are refused or give
// a manifest whose every target is safe and which reads back the same
// once written.  Built into the unit tests (which feed it mutated manifests); with
// clang it links against libFuzzer as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "patcher/manifest.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto m = patcher::ParseManifest(bytes, &why);
  if (!m) {
    Check(!why.empty());
    return 0;
  }
  for (const patcher::ManifestEntry& e : m->files) {
    Check(patcher::IsSafeRelativeName(e.name));
    Check(e.sha256.size() == 64);
  }
  const std::string written = patcher::SerializeManifest(*m);
  const auto again = patcher::ParseManifest(written);
  Check(again && patcher::SerializeManifest(*again) == written);
  return 0;
}
