// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the spooler's job files, which the program and the
// spooler read from a folder others may write into: any bytes are a job
// or refused with a reason, and a job read is written and read again to
// the same voice and settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outside/audiospooler/audiojob.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace audiospooler;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto job = ParseJobFile(input, &error);
  if (!job) {
    Check(!error.empty());
    return 0;
  }
  const std::string again = FormatJobFile(job->header, PrepareJobText(job->text));
  const auto back = ParseJobFile(again, &error);
  Check(back.has_value());
  Check(back->header.language == job->header.language);
  Check(back->header.speed == job->header.speed);
  Check(back->header.quality == job->header.quality);
  return 0;
}
