// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_OCRIMAGE_H
#define OUTSIDE_OCR_OCRIMAGE_H

// The image of an OCR page: 1-bit, 8-bit grey or 24-bit colour, with its
// resolution.  It is loaded from a page of a TIFF, PDF (rendered at 300
// dpi) or other picture file, and saved as a one-page TIFF.  After the
// orientation and deskew tasks it is the turned image, in whose pixels
// every box of the page lies.
//
// Files are read whole through the platform's file layer (regular files
// only); a page whose header promises more than 32767 pixels a side or
// 120 million pixels is refused before it is decoded.  A failure raises
// and leaves the image as it was; ErrorText says why.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::ocr {

namespace detail {
struct ImageAccess;
}

// The pixels of a picture: rows top to bottom, each padded to a multiple
// of 4 bytes; 1 bit a pixel with the leftmost in the highest bit and a set
// bit black, 8-bit grey, or 24-bit blue, green, red.
struct PagePicture {
  int32_t width = 0;
  int32_t height = 0;
  int16_t bitsPerPixel = 0;
  int32_t dpi = 0;
  std::vector<uint8_t> pixels;
};

class OcrImage {
 public:
  OcrImage();
  ~OcrImage();
  OcrImage(const OcrImage&) = delete;
  OcrImage& operator=(const OcrImage&) = delete;

  // Loads page pageNumber of the file: 0 and 1 both mean the first page,
  // n >= 1 is 1-based.  flag is accepted and not used.
  void LoadImage(const std::string& path, int16_t flag, int32_t pageNumber);
  // Writes the image as a one-page TIFF (1-bit pictures with G4, others
  // with deflate), replacing the file whole; it does not wait for the disk
  // (a picture saved is read back at once).
  void SaveImage(const std::string& path) const;
  // A copy of the pixels in the layout above.
  PagePicture Picture() const;
  const std::string& ErrorText() const { return errorText_; }

  bool IsEmpty() const;
  int32_t Width() const;
  int32_t Height() const;
  // 1, 8 or 24; 0 when empty.
  int16_t BitsPerPixel() const;
  // Dots per inch.
  int32_t Resolution() const;
  // Bytes CopyPixels writes.
  std::size_t PixelBytes() const;
  // Copies the pixels into target, which must hold PixelBytes(); raises
  // error 5 when size is smaller.
  void CopyPixels(uint8_t* target, std::size_t size) const;

 private:
  friend struct detail::ImageAccess;
  friend class OcrPage;
  struct Impl;
  std::unique_ptr<Impl> d_;
  mutable std::string errorText_;
  // The page's own error text, which follows every failure here.
  std::string* pageErrorText_ = nullptr;
};

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_OCRIMAGE_H
