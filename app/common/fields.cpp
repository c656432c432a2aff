// Zandrel Tessaly - GPL-3.0-or-later
#include "app/common/fields.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace NetworkModule {

// Walks the separators from left to right until field n is reached or the text runs out.
std::string Piece(std::string_view text, std::string_view separator, int n) {
  return zt::GuardValue<std::string>("NetworkModule::Piece", std::string(), [&] {
    if (n < 1) return std::string();
    if (separator.empty()) return n == 1 ? std::string(text) : std::string();
    // Measured in characters, like the positions below, so a multibyte "°" advances start by one.
    // In "a°b°c" the hits 2 and 4 move start to 3, then 5.
    const std::size_t sepLen = zt::text::Length(separator);
    std::size_t start = 1;  // character position of the current field
    for (int field = 1;; ++field) {
      const std::size_t hit = zt::text::InStr(text, separator, true, start);
      if (field == n) {
        return hit == 0 ? zt::text::Mid(text, start)
                        : zt::text::Mid(text, start, hit - start);
      }
      if (hit == 0) return std::string();
      start = hit + sepLen;
    }
  });
}

}  // namespace NetworkModule
