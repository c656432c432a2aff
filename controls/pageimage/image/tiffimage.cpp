// Zandrel Tessaly - GPL-3.0-or-later
// CIplImage from and to TIFF pages.
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/imagememory.h"
#include "controls/pageimage/image/iplimage.h"
#include "controls/pageimage/image/tiffio.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZNDImage {

// Moves page pictures between TIFF files and the image's kit_. Loading has ReadTIFFPage decode a
// page into newly allocated pixel pages, wraps them in a local KitImage and stores that in kit_
// only once the read has succeeded, so a failed read leaves kit_ as it was. Saving chooses the
// bilevel, gray or RGB writer by bits per pixel. Both ways use rows aligned to 4 bytes and swap
// the first and third byte of 24-bit pixels, since TIFF rows here are red first.
void CIplImage::LoadTIFF(CFile& file, uint32_t page, const RowsRead* rowsRead) {
  TiffPage tp;
  int bits = 0;
  // The bilevel reader writes every byte of its rows and their padding,
  // set bits white.
  BilevelReading bilevel;
  bilevel.whiteIsOne = true;
  if (rowsRead != nullptr) {
    bilevel.rowsRead = [rowsRead](const TiffPage& so, uint32_t rows) {
      KitImage part;
      part.width = static_cast<int>(so.width);
      part.height = static_cast<int>(so.height);
      part.bitsPerPixel = 1;
      part.widthStep = AlignedRowBytes(part.width, 1);
      part.imageSize = part.widthStep * so.height;
      part.data = so.pixels;
      (*rowsRead)(part, static_cast<int>(rows));
    };
  }
  if (!ReadTIFFPage(&file, page, tp, bits, 4, &AllocatePixelPagesToFill, &AllocatePixelPages,
                    &bilevel)) {
    // The reader allocates before it decodes, so a page cut short fails with pixels set; kit_ does
    // not hold them yet and they are freed here.
    if (tp.pixels != nullptr) {
      // Whoever follows the rows lets go of them before they go.
      if (rowsRead != nullptr && bits == 1) (*rowsRead)(KitImage{}, -1);
      FreePixelPages(tp.pixels);
    }
    zt::Raise(zt::errnum::kInvalidCall, tp.error);
  }
  KitImage kit;
  kit.width = static_cast<int>(tp.width);
  kit.height = static_cast<int>(tp.height);
  kit.bitsPerPixel = bits;
  kit.widthStep = AlignedRowBytes(kit.width, bits);
  kit.imageSize = kit.widthStep * tp.height;
  kit.data = tp.pixels;
  if (bits == 24) {
    for (int y = 0; y < kit.height; ++y) {
      uint8_t* row = kit.Row(y);
      for (int x = 0; x < kit.width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
  }
  kit_ = kit;
  DescribeKit();
  SetResolution(tp.xResolution);
}

void CIplImage::SaveAsTIFF(CFile& file) {
  const int dpi = GetResolution();
  // Rows go out top-down; a wrapped bottom-up image is turned first.
  std::vector<uint8_t> turned;
  const uint8_t* pixels = kit_.data;
  // A 24-bit image is copied even when it is top-down, because the swap must not touch the image's
  // own pixels.
  if (kit_.bottomLeft || kit_.bitsPerPixel == 24) {
    turned.resize(kit_.imageSize);
    for (int y = 0; y < kit_.height; ++y) {
      const int from = kit_.bottomLeft ? kit_.height - 1 - y : y;
      uint8_t* row = turned.data() + kit_.widthStep * static_cast<std::size_t>(y);
      std::memcpy(row, kit_.Row(from), kit_.widthStep);
      if (kit_.bitsPerPixel == 24) {
        for (int x = 0; x < kit_.width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
      }
    }
    pixels = turned.data();
  }
  bool ok = false;
  switch (kit_.bitsPerPixel) {
    case 1:
      // A first palette colour with red 0 means clear bits are black, which is photometric 1;
      // otherwise 0, clear bits white.
      ok = WriteBilevelTIFF(&file, kit_.width, kit_.height, dpi, dpi,
                            Header().colors[0].red == 0 ? 1 : 0, pixels, 4);
      break;
    case 8:
      ok = WriteGrayTIFF(&file, kit_.width, kit_.height, dpi, dpi, pixels, 4);
      break;
    default:
      ok = WriteRGBTIFF(&file, kit_.width, kit_.height, dpi, dpi, pixels, 4);
  }
  // Reached for a side over 65535, say; a file write that fails in the bilevel writer is rethrown
  // from there instead.
  if (!ok) throw CFileException("The image cannot be written as a TIFF file.");
}

}  // namespace ZNDImage
