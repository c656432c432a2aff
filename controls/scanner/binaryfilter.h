// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_BINARYFILTER_H
#define CONTROLS_SCANNER_BINARYFILTER_H

// Black and white pages from a grey scan, with a threshold that adapts to
// the page: the control's AutoBrightness (Otsu's threshold per tile, so a
// dark or faint page needs no brightness setting) and BestBinary
// (Sauvola's local threshold, which keeps thin strokes on uneven paper).
// The filter collects the page's grey strips and gives one bilevel
// picture, 0 for black, when the result is asked for.

#include <memory>

#include "controls/scanner/imagefilter.h"

namespace capturon {

class CAdaptiveBinaryFilter : public CImageFilter {
 public:
  enum Method : int32_t { kOtsu = 0, kSauvola = 1 };
  // "Method": kOtsu or kSauvola.
  void AddPicture(const CPicture& picture) override;
  std::unique_ptr<CPicture> GetResult() override;
  void Reset() override;

 private:
  std::unique_ptr<CPicture> collected_;
};

// The bilevel page of a grey one (0 for black); null when it cannot be made.
std::unique_ptr<CPicture> AdaptiveBinary(const CPicture& grey, int32_t method, int32_t alignment);

}  // namespace capturon

#endif  // CONTROLS_SCANNER_BINARYFILTER_H
