// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TESSERACTENGINE_H
#define OUTSIDE_OCR_TESSERACTENGINE_H

// Tesseract itself, in a shared module of its own (kTesseractModule) that
// the OCR control loads when it first reads a page: the program starts
// without tesseract's libraries.  The module knows nothing of the program
// but these types; it throws nothing of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "outside/ocr/recognitionbackend.h"

namespace zt::ocr::detail {

inline constexpr const char* kTesseractModule = "libzt_ocr_tesseract.so";
// extern "C" TesseractEngine* <kTesseractFactory>(const char* tessdataFolder)
inline constexpr const char* kTesseractFactory = "zt_ocr_new_tesseract_engine";

class TesseractEngine {
 public:
  enum class Outcome { kDone, kCancelled, kFailed, kNoData };
  virtual ~TesseractEngine() = default;
  // Clockwise degrees that make the page upright, 0 when there is too
  // little text to tell; kNoData when the orientation data is missing.
  virtual Outcome DetectOrientation(Pix* image, int32_t& degrees) = 0;
  // The blocks of the page in languages ("eng+deu"), before their words
  // are fitted to the ink; kNoData when that language data cannot load.
  virtual Outcome Recognize(Pix* image, const std::string& languages, const RecognizeRequest& request,
                            EngineProgress& progress, std::vector<EngineBlock>& blocks) = 0;
};

using TesseractFactory = TesseractEngine* (*)(const char* tessdataFolder);

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_TESSERACTENGINE_H
