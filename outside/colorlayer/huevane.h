// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COLORLAYER_HUEVANE_H
#define OUTSIDE_COLORLAYER_HUEVANE_H

// The colour processor: the colour layer of a scanned page kept beside
// its black-and-white text picture (300 DPI) as a baseline JPEG at half
// that resolution, and shown by laying the text picture's black pixels
// over the decoded colours.
//
// The colour stream (all numbers little-endian):
//   0  "ZTCL"                     4  version (1)           6  kind (1 JPEG)
//   8  text picture width, height (32-bit each)
//  16  colour picture width, height (32-bit each)
//  24  text resolution, colour resolution (16-bit each, DPI)
//  28  payload length (32-bit)   32  CRC-32 of the payload
//  36  payload: the JPEG
// Every number is checked against the others and against the text
// picture it is decoded with before any of it is used; a stream that does
// not pass is refused whole with kErrUndecodable.
//
// Pictures are zt::gdi::Bitmap; a pixel of the text picture is black when
// its red, green and blue add up to less than 384.  All members are safe
// to call from several threads at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/bitmap.h"

namespace zt::colorlayer {

// The stream cannot be decoded (truncated, damaged, of another version,
// or made for another text picture).  Its text is what the user is shown.
inline constexpr int32_t kErrUndecodable = 31001;
// A picture to compress is empty or larger than the codec takes.
inline constexpr int32_t kErrBadPicture = 31002;
// A raw colour file is missing, unreadable or not of the stated size.
inline constexpr int32_t kErrRawFile = 31003;
// The decoded picture could not be written to its bitmap file.
inline constexpr int32_t kErrWriteBitmap = 31004;

// The text of an error number ("" for a number not in the table).
std::string ErrorMessage(int32_t number);

// Resolutions of the stream this codec writes.
inline constexpr int kTextResolution = 300;
inline constexpr int kColourResolution = 150;
// Largest side and area of a picture the codec takes.
inline constexpr int64_t kMaxSide = 32767;
inline constexpr int64_t kMaxPixels = 120'000'000;
inline constexpr std::size_t kHeaderSize = 36;

struct StreamHeader {
  uint16_t version = 0;
  uint16_t kind = 0;
  uint32_t textWidth = 0;
  uint32_t textHeight = 0;
  uint32_t colourWidth = 0;
  uint32_t colourHeight = 0;
  uint16_t textResolution = 0;
  uint16_t colourResolution = 0;
  uint32_t payloadLength = 0;
  uint32_t payloadCrc = 0;
};

// The header of a stream, checked for itself (magic, version, kind, sizes
// that agree with the resolutions, a payload length that is exactly what
// follows, the CRC).  Throws kErrUndecodable.
StreamHeader ReadHeader(std::string_view stream);

class Huevane {
 public:
  // Skew angle of a page picture in degrees, as leptonica finds it (the
  // angle to rotate by to straighten it); 0 when no skew can be found.
  // The orientation hint is the caller's: the search only looks for the
  // small angle of a page laid on the glass a little askew.
  double DeskewAngle(const zt::gdi::Bitmap& picture, int32_t& orientationHint) const;

  // The colour page: the stream's colours with the text picture's strokes
  // laid over, at the stream's colour size (24 bits a pixel).  A stroke is
  // a component of black pixels no larger than a quarter inch on one side
  // and clearly darker in the colours than around it, so that a
  // photograph's thresholded dark areas keep their colours.
  // jpegKind is the page's flag; the stream's own header tells its kind,
  // so pages of either flag go through the same reader.  Throws
  // kErrUndecodable.
  zt::gdi::Bitmap DecompressImage(const zt::gdi::Bitmap& textPicture, std::string_view stream,
                                  int32_t jpegKind) const;

  // Compresses the colour picture (of any size: it is scaled to half the
  // text picture's) into stream, at the low 8 bits of quality (clamped to
  // 1 .. 100, what JPEG knows).  The same pictures and quality always give
  // the same bytes.  False leaves stream as it was.
  bool CompressImage(const zt::gdi::Bitmap& textPicture, const zt::gdi::Bitmap& colourPicture,
                     std::string& stream, int32_t& quality) const;

  // A raw colour scan: width x height pixels, rows top-down, 3 bytes a
  // pixel (red, green, blue), nothing else in the file.  Throws kErrRawFile.
  zt::gdi::Bitmap ReadRaw(const std::string& path, int32_t width, int32_t height) const;

  // DecompressImage into a 24-bit BMP file at path (replaced whole, mode
  // 0600).  Answers 1, or 0 with no file written when the stream cannot
  // be decoded or the file cannot be written.
  int32_t DecompressImageToFile(const zt::gdi::Bitmap& textPicture, std::string_view stream,
                                int32_t jpegKind, const std::string& path) const;

  // The decode through a bitmap file, for callers that must keep the
  // decoded picture out of memory while it is made: the file gets a fresh
  // private name in the program's temp folder and is deleted whatever
  // happens.  Throws as DecompressImage.
  zt::gdi::Bitmap DecompressThroughFile(const zt::gdi::Bitmap& textPicture,
                                        std::string_view stream, int32_t jpegKind) const;

  // A shown colour picture made ready to be compressed again: a 24-bit
  // copy.
  zt::gdi::Bitmap ReprocessImage(const zt::gdi::Bitmap& picture) const;
};

// The bytes of a 24-bit BMP file of a picture, and the picture of such
// bytes (only what WriteBmp writes; throws kErrUndecodable otherwise).
std::string WriteBmp(const zt::gdi::Bitmap& picture);
zt::gdi::Bitmap ReadBmp(std::string_view bytes);

}  // namespace zt::colorlayer

#endif  // OUTSIDE_COLORLAYER_HUEVANE_H
