// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the add-on's stream: the input's first byte cuts
// the rest into arrivals; every arrival is framed, parsed and its page
// text decoded, and what is held back never passes its bound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/online/browserlink/mozwire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  browserlink::MozFramer framer;
  std::string carry;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const browserlink::MozArrival a = framer.Feed(stream.substr(at, piece));
    if (a.hadText) browserlink::DecodePageText(carry, a.text);
    for (const auto& m : a.parsed.commands) {
      if (m.letter == 't') browserlink::DecodePageText(carry, m.text);
    }
    if (carry.size() > 3 || framer.Held() > browserlink::kMaxCommandBytes + browserlink::kMaxLengthField + 64)
      std::abort();
    if (!a.parsed.broken.empty()) break;  // the connection is closed
  }
  return 0;
}
