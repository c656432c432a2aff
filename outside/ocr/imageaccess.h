// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_IMAGEACCESS_H
#define OUTSIDE_OCR_IMAGEACCESS_H

// The control's own road to an OCR image's pixels.

#include <memory>

#include <functional>
#include <string>

#include "outside/ocr/imagefiles.h"
#include "outside/ocr/leptonica.h"
#include "outside/ocr/ocrimage.h"

namespace zt::ocr::detail {

struct ImageAccess {
  // Null when the image is empty.  The caller may change the picture: the
  // encoding LoadImage took with it no longer stands for it.
  static Pix* Get(const OcrImage& image);
  // Keeps the text layer: preparation never moves a page that has one.
  static void Set(OcrImage& image, PixPtr pix);
  // The words of the loaded PDF page's text layer; null when it has none.
  static std::shared_ptr<const TextBlocks> Text(const OcrImage& image);
  // Where LoadImage first looks for the page already decoded (the control's
  // work ahead): true when it gave the picture and its words, and with
  // them, when it was made, the picture encoded as SaveImage writes it.
  struct Decoded {
    PixPtr pix;
    std::shared_ptr<const TextBlocks> text;
    std::shared_ptr<const std::string> tiff;
  };
  using DecodedSource = std::function<bool(const FileData& file, const std::string& path,
                                           int32_t page, Decoded& decoded)>;
  static void SetDecodedSource(OcrImage& image, DecodedSource source);
};

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_IMAGEACCESS_H
