// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_OCRPAGE_H
#define CONTROLS_PAGEIMAGE_OCRPAGE_H

// A recognised page as LoadOCRPage takes it: the resolution of its word
// boxes, its RTF text layer (with the boxes) and its image.  The program
// adapts the OCR engine's page to this.
//
// CopyPixels fills the caller's buffer with the image's rows, top-down,
// each padded to 4 bytes (1 bit: the leftmost pixel in the top bit, a set
// bit black; 24 bits: blue, green, red).  It must fill nothing and answer
// false unless the layout it is given is exactly its own (the width,
// height and depth it reports, rows of rowBytes, rowBytes x height bytes).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Docuvant {

struct OcrPixelLayout {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  std::size_t rowBytes = 0;
};

class IOcrPageImage {
 public:
  virtual ~IOcrPageImage() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual int16_t BitsPerPixel() const = 0;
  virtual int32_t Resolution() const = 0;
  virtual bool CopyPixels(uint8_t* buffer, std::size_t bufferBytes,
                          const OcrPixelLayout& layout) const = 0;
};

class IOcrPage {
 public:
  virtual ~IOcrPage() = default;
  // Dots per inch of the word boxes.
  virtual int32_t TextResolution() const = 0;
  virtual std::string RtfText() const = 0;
  // Null when the page has no image.
  virtual std::shared_ptr<const IOcrPageImage> Image() const = 0;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_OCRPAGE_H
