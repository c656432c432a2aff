// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IMAGECREATE_H
#define CONTROLS_PAGEIMAGE_IMAGE_IMAGECREATE_H

// Making images: empty ones for a caller to fill, and images read from
// files.  Each result has one reference, owned by the caller.

#include "controls/pageimage/image/iplimage.h"

#include <string>

namespace ZNDImage {

// An empty image (pixels 0) of 1, 8 or 24 bits; pixels receives its pixel
// memory.  An unsupported depth throws zt::Error.
CIplImage* CreateImage(int bitsPerPixel, int width, int height, void** pixels);

// type 0: "II"/"MM" TIFF, "BM" Windows bitmap, by the first two bytes (the
// position is restored); 1 TIFF page; 2 Windows bitmap (page 0 only).
// Null on any failure, with its text in error when given.  rowsRead, when
// given, follows the rows of a bilevel TIFF page as they are read.
CIplImage* CreateImageFromFile(CFile& file, int type, uint32_t page,
                               std::string* error = nullptr, const RowsRead* rowsRead = nullptr);

// Opens the file; when the library's own readers cannot read it, the
// picture readers of the platform try (frame page).  A file that cannot be
// opened throws CFileException.
CIplImage* CreateImageFromFileName(const char* path, int type, uint32_t page,
                                   std::string* error = nullptr);

// Any picture format the platform's readers know; frame page of a
// multi-frame file.  1-bit pictures stay 1-bit, 16-bit gray becomes 8-bit
// gray, the rest 24-bit colour.  Null when it cannot be read.
CIplImage* LoadImageWithGdiplus(const char* path, uint32_t page);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IMAGECREATE_H
