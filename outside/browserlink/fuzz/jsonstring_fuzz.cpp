// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the host's JSON messages: a message that decodes
// encodes back to one that decodes to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "outside/browserlink/jsonstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto text = zt::browserlink::DecodeJsonString(input);
  if (text && zt::browserlink::DecodeJsonString(zt::browserlink::EncodeJsonString(*text)) != text) std::abort();
  std::string rest;
  zt::browserlink::TakeWholeUtf8(input, &rest);
  if (rest.size() > 3) std::abort();
  return 0;
}
