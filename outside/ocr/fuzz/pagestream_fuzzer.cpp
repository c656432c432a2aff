// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the OCR page stream reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "outside/ocr/pagecodec.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)zt::ocr::detail::DecodePage(
        std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zt::Error&) {
    // a refused stream is the expected answer to damage
  }
  return 0;
}
