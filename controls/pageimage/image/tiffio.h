// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_TIFFIO_H
#define CONTROLS_PAGEIMAGE_IMAGE_TIFFIO_H

// TIFF pages on an open CFile: the page readers and the bits-per-pixel
// probe (libtiff over the file from its current position), the CCITT
// Group 4 writer for 1-bit pages, the uncompressed 8-bit gray and 24-bit
// colour writers that lay out every byte themselves, and the page counter.
// Widths, heights and resolutions are at most 65535.  libtiff's messages
// never reach the terminal: they are kept as the failure's text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ZNDImage {

class CFile;

using PixelAllocator = void* (*)(std::size_t bytes);

// One page as a reader gives it.  pixels came from the allocator and belong
// to the caller also when the read failed.
struct TiffPage {
  uint32_t width = 0;
  uint32_t height = 0;
  int xResolution = 0;
  int yResolution = 0;
  bool blackIsZero = false;  // bilevel pages only
  uint8_t* pixels = nullptr;
  std::string error;  // why the read failed
};

bool WriteBilevelTIFF(CFile* file, int width, int height, int xResolution,
                      int yResolution, int photometric, const uint8_t* pixels,
                      int alignment);
bool WriteGrayTIFF(CFile* file, int width, int height, int xResolution,
                   int yResolution, const uint8_t* pixels, int alignment);
bool WriteRGBTIFF(CFile* file, int width, int height, int xResolution,
                  int yResolution, const uint8_t* pixels, int alignment);

// Rows top-down, each padded to the alignment (1, 2 or 4).  Colour pixels
// come as red, green, blue; palette pages are expanded.  A gray or colour
// page of another layout that libtiff reads (16-bit samples, alpha, CMYK
// ...) comes as 8-bit samples laid on white.
bool ReadBilevelTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                     PixelAllocator allocator);
bool ReadGrayTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                  PixelAllocator allocator);
bool ReadRGBTIFF(CFile* file, uint32_t page, TiffPage& out, int alignment,
                 PixelAllocator allocator);
// The page read by the reader of its kind in one opening of the file:
// bits receives its bits per pixel as GetTIFFBitsPerPixel counts them (0
// when the page cannot be read), and a page of other bits is refused.  A
// bilevel page's pixels come from bilevelAllocator.
// bilevel, when given, says how a bilevel page is handed over:
// whiteIsOne, its pixels come with set bits white whatever the file's
// photometric (blackIsZero is then true, and every row's padding 0xFF);
// rowsRead, when set, is called on the reading thread as the rows are
// read, with the page so far (its size and pixels) and how many of its
// rows hold their final bytes, which the reader writes no more.
struct BilevelReading {
  bool whiteIsOne = false;
  std::function<void(const TiffPage& page, uint32_t rows)> rowsRead;
};
bool ReadTIFFPage(CFile* file, uint32_t page, TiffPage& out, int& bits, int alignment,
                  PixelAllocator bilevelAllocator, PixelAllocator allocator,
                  const BilevelReading* bilevel = nullptr);

// A bilevel page kept as one CCITT Group 4 strip, its code as stored (the
// bits of each byte most significant first), for a writer that takes the
// code as it is.  False when the page is kept any other way (tiles,
// several strips, another coding, another orientation, uncompressed runs)
// or cannot be read: the readers above decode such a page.
struct TiffG4Strip {
  uint32_t width = 0;
  uint32_t height = 0;
  int xResolution = 0;
  int yResolution = 0;
  bool blackIsZero = false;
  std::string data;
};
bool ReadG4StripTIFF(CFile* file, uint32_t page, TiffG4Strip& out);
// The strip as a one-page TIFF file, its code as it is (no decode): a page
// copied out of a many-page file costs its bytes, not its pixels.
bool WriteG4StripTIFF(CFile* file, const TiffG4Strip& strip);

// Samples per pixel x bits per sample (8-bit palette pages count 24); a
// page of another layout that the readers take counts 8 when gray, else
// 24; 0 when the page cannot be read.
int GetTIFFBitsPerPixel(CFile* file, uint32_t page);
int CountTIFFPages(const char* path);
// The pages of a TIFF file and its first page's bits per pixel, in one
// reading of its directories; none for a file that is no TIFF file.
// cutShort: the pages end in a directory that cannot be read (the file
// was cut short or damaged there), not at the file's last page.
struct TiffFileFacts {
  int pages = 0;
  int firstPageBits = 0;
  bool cutShort = false;
};
TiffFileFacts ProbeTIFFFile(const char* path);
// Writes bytes at position and returns to where the file was.
void PatchFileValue(CFile* file, uint64_t position, const void* bytes,
                    int count);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_TIFFIO_H
