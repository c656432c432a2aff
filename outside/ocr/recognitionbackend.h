// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_RECOGNITIONBACKEND_H
#define OUTSIDE_OCR_RECOGNITIONBACKEND_H

// What a recognition engine behind the OCR control does: name its
// languages, find a page's orientation, and find the blocks, lines and
// words of a page or of one rectangle of it.  The control prepares images
// and builds pages itself; an engine only reads.
//
// The control calls Name and Languages on its own thread, the rest on its
// worker (or on a thread working ahead, with an instance of its own), one
// call at a time.  A failure throws zt::Error; a call whose
// progress says it is cancelled may stop early with kErrCancelled.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/ocr/ocrtypes.h"

struct Pix;  // leptonica's image

namespace zt::ocr {

struct LanguageInfo {
  std::string code;         // the engine's own name ("eng")
  std::string englishName;  // the program's name ("English")
};

struct EngineWord {
  std::string text;  // UTF-8, no ASCII space
  OcrRect rect;
  int32_t characters = 0;
  int32_t illegible = 0;  // characters read with too little confidence
  int32_t suspect = 0;    // characters read with doubt
};

struct EngineLine {
  OcrRect rect;
  std::vector<EngineWord> words;
};

struct EngineBlock {
  int32_t kind = zonekind::kText;  // zonekind codes
  OcrRect rect;
  std::vector<EngineLine> lines;
};

struct RecognizeRequest {
  std::vector<std::string> languages;  // codes, at least one
  bool singleColumn = false;
  // Only this rectangle, read as one block (already inside the image).
  std::optional<OcrRect> area;
  // Blocks only, without lines.
  bool layoutOnly = false;
  // Put in place of each illegible character when not empty.
  std::string illegibleText;
};

class EngineProgress {
 public:
  virtual ~EngineProgress() = default;
  virtual bool Cancelled() const = 0;
  // 0..100.
  virtual void Report(int percent) = 0;
};

class RecognitionBackend {
 public:
  virtual ~RecognitionBackend() = default;
  virtual std::string Name() const = 0;
  // In a stable order; fixed for the engine's life.
  virtual std::vector<LanguageInfo> Languages() const = 0;
  // Whether the engine reads the file (a picture or a PDF it can open).
  virtual bool IsRecognizableFile(const std::string& path) const = 0;
  // Another engine of the same kind and languages, for another thread to
  // use on its own; called on that thread.
  virtual std::shared_ptr<RecognitionBackend> NewInstance() const = 0;
  // The memory an instance takes while it reads pages in these languages
  // (its models and a page's work), in bytes; what bounds the number of
  // engines a machine can run side by side.
  virtual int64_t InstanceBytes(const std::vector<std::string>& languages) const = 0;
  // The image is read, never changed.
  // Clockwise degrees (0, 90, 180, 270) that make the page upright.
  virtual int32_t DetectOrientation(Pix* image, EngineProgress& progress) = 0;
  // Blocks in reading order, lines top to bottom, words in reading order,
  // in pixels of image.
  virtual std::vector<EngineBlock> Recognize(Pix* image, const RecognizeRequest& request,
                                             EngineProgress& progress) = 0;
};

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_RECOGNITIONBACKEND_H
