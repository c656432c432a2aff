// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_SCANOCRPORTS_H
#define APP_SCANOCR_SCANOCRPORTS_H

// What the OCR page pool asks of the rest of the program: the OCR control,
// facts of the document windows, the head of the background page queue,
// auto-correction, the engine code, the scan settings and the tag
// properties of store objects.  The program fills these in where those
// parts live; tests fill them by hand.  All on the UI thread.

#include <cstdint>
#include <memory>
#include <string>

namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class Glyphor;
}

namespace OCR {

class ScanOcrPorts {
 public:
  virtual ~ScanOcrPorts() = default;

  // frmStartUpControls.ocrControl.
  virtual zt::ocr::Glyphor& OcrControl() = 0;

  // Document windows; doc is a DocTag.  0 when there is no active one.
  virtual int16_t ActiveDocTag() = 0;
  virtual int16_t NumOcrPage(int16_t doc) = 0;
  virtual void SetNumOcrPage(int16_t doc, int16_t poolPage) = 0;
  // The page the window shows; null when none.
  virtual std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t doc) = 0;
  virtual void SetOCRPageDirty(int16_t doc, bool dirty) = 0;
  virtual bool Displaying150DPIColor(int16_t doc) = 0;
  // An occupied entry of the open-documents table has a visible window.
  virtual bool AnyVisibleDocumentWindow() = 0;

  // The document of the page queue's first item; 0 when the queue is empty.
  virtual int16_t QueueHeadDoc() = 0;

  // OCR.AutoCorrect on a pool page.
  virtual void AutoCorrect(int16_t poolPage) = 0;
  // The OCR engine code in force (0-3).
  virtual int16_t OCREngineCode() = 0;
  // OCR.GetTwoPageMode.
  virtual bool TwoPageMode() = 0;
  // The Scan settings "Deskew", "Despeckle" and "WhiteOnBlack".
  virtual bool DeskewOn() = 0;
  virtual bool DespeckleOn() = 0;
  virtual bool WhiteOnBlackOn() = 0;

  // fileModule.GetPropValueFromObjTag / SetPropValueInObjTag on a page's
  // tag; an empty value reads as an absent one.
  virtual std::string GetPropValueFromObjTag(const std::shared_ptr<zt::docstore::Page>& page,
                                             const std::string& name) = 0;
  virtual void SetPropValueInObjTag(const std::shared_ptr<zt::docstore::Page>& page,
                                    const std::string& name, const std::string& value) = 0;
};

}  // namespace OCR

#endif  // APP_SCANOCR_SCANOCRPORTS_H
