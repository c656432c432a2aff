// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the spooler's queue lists: any bytes are text, every
// line splits into fields that join to what the line was, and the job
// and output file names a line gives are plain names or refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outside/audiospooler/audiojob.h"
#include "platform/core/text.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace audiospooler;
  const std::string text = DecodeListText(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(zt::text::IsValidUtf8(text));
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fields = LineFields(line);
    Check(JoinFields(fields) == line);
    for (std::size_t n : {3, 4}) {
      const std::string name = ParseFileName(FieldAt(fields, n));
      if (IsPlainFileName(name)) {
        Check(name.find('/') == std::string::npos && name.find('|') == std::string::npos);
        Check(name != "." && name != "..");
      }
    }
    Check(FieldText(line).find('|') == std::string::npos);
    at = end + 1;
  }
  return 0;
}
