// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_WORDLAYERWORDS_H
#define APP_READING_TEXT_WORDLAYERWORDS_H

// The finders' word layer over the program's virtual word layer
// (app/documents/wordlayer) of one window's page.

#include <cstdint>
#include <memory>

#include "app/reading/text/readingtext.h"

namespace zt::ocr {
class OcrPage;
}
namespace OCR {
class WordLayer;
}

namespace Reading {

class VirLayerWords : public WordLayer {
 public:
  // layer: the one over the page; it outlives this object.
  VirLayerWords(OCR::WordLayer& layer, int16_t doc, std::shared_ptr<zt::ocr::OcrPage> ocrPage,
                int32_t numOcrPage);
  int32_t NumOcrPage() override;
  int32_t NumWords() override;
  LayerWord Word(int32_t n) override;
  LayerLine Line(int32_t n) override;

 private:
  OCR::WordLayer& layer_;
  int16_t doc_;
  std::shared_ptr<zt::ocr::OcrPage> ocrPage_;
  int32_t numOcrPage_;
};

}  // namespace Reading

#endif  // APP_READING_TEXT_WORDLAYERWORDS_H
