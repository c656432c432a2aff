// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_IMAGEFILES_H
#define OUTSIDE_OCR_IMAGEFILES_H

// Pages of picture files: TIFF (any page), PDF (rendered by poppler) and
// whatever else leptonica reads (one page).  Files are read whole, regular
// files only; every decode is checked against the size limits first.

#include <cstdint>
#include <string>

#include "outside/ocr/leptonica.h"

namespace zt::ocr::detail {

enum class FileKind { kUnknown, kTiff, kPdf, kPicture };

struct FileData {
  std::string bytes;
  FileKind kind = FileKind::kUnknown;
};

// Raises kErrFileUnreadable.
FileData ReadPictureFile(const std::string& path);
FileKind KindOf(const std::string& bytes);

// 0 when the file cannot be read.
int32_t CountPages(const FileData& file);
// Bits per pixel as the page will be loaded (1, 8, 24); 0 when unreadable.
int16_t PageBitsPerPixel(const FileData& file, int32_t index);
// Page index (0-based), normalised; raises kErrFileUnreadable,
// kErrNoSuchPage or kErrImageTooLarge.  PDF pages are rendered at dpi:
// 1-bit when the page holds no colour, else 24-bit.
PixPtr DecodePage(const FileData& file, int32_t index, int32_t pdfDpi = 300);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_IMAGEFILES_H
