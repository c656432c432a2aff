// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for picture files (TIFF, PDF, others): the page
// count, the bits per pixel and decoding the first two pages.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "outside/ocr/imagefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::ocr::detail::FileData file;
  file.bytes.assign(reinterpret_cast<const char*>(data), size);
  file.kind = zt::ocr::detail::KindOf(file.bytes);
  (void)zt::ocr::detail::CountPages(file);
  (void)zt::ocr::detail::PageBitsPerPixel(file, 0);
  for (int32_t page = 0; page < 2; ++page) {
    try {
      (void)zt::ocr::detail::DecodePage(file, page, 72);
    } catch (const std::exception&) {
      // refused: the answer for a damaged file
    }
  }
  return 0;
}
