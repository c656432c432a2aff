// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_RECOGNISEDPAGES_H
#define APP_SCANOCR_RECOGNISEDPAGES_H

// The recognised pages of the document windows, as the parts that read
// another stored page in a window's place ask them (printing, extraction).
// The page pool answers it as its own.  UI thread only.

#include <cstdint>
#include <memory>

namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class OcrPage;
}

namespace OCR {

class RecognisedPages {
 public:
  virtual ~RecognisedPages() = default;
  // The recognised page in pool slot n (a window's NumOcrPage); null when
  // the slot is empty.
  virtual std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t n) const = 0;
  // A stored page's recognition loaded into the pool as the window's page.
  virtual void LoadDocumentOCRPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // The window's recognised page let go.
  virtual void ReleaseOCRPage(int16_t doc) = 0;
};

}  // namespace OCR

#endif  // APP_SCANOCR_RECOGNISEDPAGES_H
