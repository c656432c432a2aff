// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the colour stream reader: the header, the
// JPEG and the text overlay, with a text picture of the size the stream
// claims when that size is small enough to make one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "outside/colorlayer/huevane.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  const zt::colorlayer::Huevane codec;
  try {
    const zt::colorlayer::StreamHeader h = zt::colorlayer::ReadHeader(stream);
    if (static_cast<uint64_t>(h.textWidth) * h.textHeight > 4'000'000) return 0;
    const zt::gdi::Bitmap text(static_cast<int>(h.textWidth), static_cast<int>(h.textHeight), 1);
    (void)codec.DecompressImage(text, stream, 1);
  } catch (const zt::Error&) {
    // a refused stream is the expected answer to damage
  }
  return 0;
}
