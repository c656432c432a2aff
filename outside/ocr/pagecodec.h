// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_PAGECODEC_H
#define OUTSIDE_OCR_PAGECODEC_H

// The stream format of an OCR page, little-endian throughout:
//
//   "ZTOCRPG" 0x1A     magic
//   u16 version (1)
//   u32 body length
//   body: i32 width, height, dpi
//         u32 zones,   each i32 kind + rect
//         u32 regions, each rect + i32 fromArea + u32 lines,
//                      each line rect + u32 words,
//                      each word rect + u32 length + UTF-8 text
//   u32 CRC-32 of everything before it
//
// A rect is i32 left, top, right, bottom.  Reading checks every count
// against the bytes left, so a damaged stream never allocates more than
// its own size.

#include <string>
#include <string_view>

#include "outside/ocr/ocrtypes.h"

namespace zt::ocr::detail {

inline constexpr uint16_t kStreamVersion = 1;

std::string EncodePage(const PageContent& content);
// Raises kErrStreamForeign (no magic), kErrStreamVersion (another
// version) or kErrStreamDamaged.
PageContent DecodePage(std::string_view bytes);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_PAGECODEC_H
