// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/tests/tiffcheck.h"

#include <tiffio.h>

namespace capturon::testing {

// Opens a TIFF, copies its tags into a plain struct and then decodes its rows one by one. A path
// that cannot be opened gives back the defaults, with ok false and no rows.
TiffFacts ReadTiff(const std::string& path) {
  TiffFacts f;
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return f;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.length);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.samplesPerPixel);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &f.compression);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric);
  TIFFGetField(tif, TIFFTAG_XRESOLUTION, &f.xResolution);
  TIFFGetField(tif, TIFFTAG_YRESOLUTION, &f.yResolution);
  const tmsize_t size = TIFFScanlineSize(tif);
  f.ok = size > 0;
  for (uint32_t y = 0; f.ok && y < f.length; ++y) {
    std::vector<uint8_t> row(static_cast<std::size_t>(size));
    // The row is pushed even when its read fails, so with ok false the last entry may hold zeros
    // or half-decoded bytes.
    f.ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
    f.rows.push_back(std::move(row));
  }
  TIFFClose(tif);
  return f;
}

}  // namespace capturon::testing
