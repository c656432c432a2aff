// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TESSERACTBACKEND_H
#define OUTSIDE_OCR_TESSERACTBACKEND_H

// Tesseract behind the OCR control: its languages are the traineddata
// files of one tessdata folder, under the program's English names;
// orientation comes from its orientation and script detection ("osd").
// The engine is made on first use, on the control's worker, from the
// tesseract module (tesseractengine.h), and kept while the same languages
// are asked for.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "outside/ocr/recognitionbackend.h"

namespace zt::ocr::detail {

class TesseractEngine;

class TesseractBackend : public RecognitionBackend {
 public:
  explicit TesseractBackend(std::string tessdataFolder);
  ~TesseractBackend() override;

  std::string Name() const override;
  std::vector<LanguageInfo> Languages() const override { return languages_; }
  bool IsRecognizableFile(const std::string& path) const override;
  std::shared_ptr<RecognitionBackend> NewInstance() const override {
    return std::make_shared<TesseractBackend>(folder_);
  }
  int64_t InstanceBytes(const std::vector<std::string>& languages) const override;
  int32_t DetectOrientation(Pix* image, EngineProgress& progress) override;
  std::vector<EngineBlock> Recognize(Pix* image, const RecognizeRequest& request,
                                     EngineProgress& progress) override;

  // The English name of a tesseract language code; the code itself when
  // it has none.
  static std::string EnglishName(const std::string& code);

 private:
  // The engine of the tesseract module, loaded on first use.
  TesseractEngine& Engine();

  std::string folder_;
  std::vector<LanguageInfo> languages_;
  std::unique_ptr<TesseractEngine> engine_;
};

// Symbol confidences (0..100) below which a character counts as illegible
// or as suspect in the page statistics.
inline constexpr float kIllegibleConfidence = 40.0f;
inline constexpr float kSuspectConfidence = 80.0f;

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_TESSERACTBACKEND_H
