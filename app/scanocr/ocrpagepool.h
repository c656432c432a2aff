// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_OCRPAGEPOOL_H
#define APP_SCANOCR_OCRPAGEPOOL_H

// The OCR page pool and the OCR streams.  Recognised pages live in the OCR
// control; the program keeps references to them in a pool of slots
// (numbered from 1, 0 = none).  Each document window holds at most one
// (its NumOcrPage), the background page queue one more
// (BkgdNumOcrPage).  Slots never move; positions in the control's
// collection shift on removal, and the two are matched by identity.
//
// Pages go to and from the document store through the page streams
// "OCRStream" and "OCRStream2"; after recognition the page's statistics
// become its tags "OCRChars", "OCRIllegible", "OCRSuspect", "OCREngine",
// "OCRBroken", "OCRTouched" and the confidence "ZTConf", written without
// regard to the locale ("87.5").
//
// Every procedure reports a failure under its name and goes on; UI thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scanocr/recognisedpages.h"
#include "app/scanocr/scanocrports.h"

namespace zt::ocr {
class OcrPage;
class PageCollection;
}  // namespace zt::ocr

namespace OCR {

class WordLayer;

struct TextDimensions {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const TextDimensions&) const = default;
};

// The page pool of this run: its slots, the background page and the host
// it reaches.  The program makes one and hands it to those who load,
// release or read the pool's pages (RecognisedPages).
class OcrPagePool final : public RecognisedPages {
 public:
  // host and layer outlive the pool; the layer is the one over the shown
  // page, reset when a window's page goes.
  OcrPagePool(ScanOcrPorts& host, WordLayer& layer);
  OcrPagePool(const OcrPagePool&) = delete;
  OcrPagePool& operator=(const OcrPagePool&) = delete;

  ScanOcrPorts& Ports() const { return host_; }

  // Slot i holds a page or nothing; [0] is never used; empty: unallocated.
  std::vector<std::shared_ptr<zt::ocr::OcrPage>> OCRPagePool;
  // The pool page the background queue works on; 0 none.
  int16_t BkgdNumOcrPage = 0;
  // The document whose background page could not be released while it
  // was being recognised; 0 none.
  int16_t nRemoveOCRPage = 0;
  // The OCR control is running tasks on the background page.
  bool bDoingOCR = false;

  int16_t CreateOCRPage();
  int16_t FindFreeOCRPage();
  // The page in pool slot n, or null.
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t n) const override;
  // The number of slots, used or not.
  int16_t SlotCount() const;
  int32_t GetOCRPageIndex(int16_t poolPage);
  int16_t GetOCRPageNum(int32_t position);
  void LoadDocumentOCRPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override;
  void LoadDocumentOCRPage2(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page);
  bool AnyOCRPagesInUse();
  void ReleaseOCRPage(int16_t doc) override;
  void SaveBkgdOCRPage(const std::shared_ptr<zt::docstore::Page>& page);
  void SaveCurrentOCRPage(int16_t doc);
  TextDimensions GetTextDimensions(int16_t doc);
  uint16_t GetTasksToDo(bool withZones, bool autoRotate);

 private:
  zt::ocr::PageCollection& Pages();
  std::shared_ptr<zt::ocr::OcrPage>& Slot(int16_t n);
  void ClearTag(const std::shared_ptr<zt::docstore::Page>& page, const std::string& name);
  void LoadInto(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page, bool second,
                std::string_view procName);

  ScanOcrPorts& host_;
  WordLayer& layer_;
};

float GetConfidenceLevel(int32_t characters, int32_t illegible, int32_t suspect);
uint16_t GetTasksToDo(bool withZones, bool autoRotate);

// "ZTConf" as written: up to 7 significant digits, a full stop.
std::string FormatConfidence(float confidence);
// "ZTConf" as read: a full stop or a comma; nullopt when not a number.
std::optional<float> ParseConfidence(std::string_view text);

}  // namespace OCR

#endif  // APP_SCANOCR_OCRPAGEPOOL_H
