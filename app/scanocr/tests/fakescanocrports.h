// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_TESTS_FAKESCANOCRPORTS_H
#define APP_SCANOCR_TESTS_FAKESCANOCRPORTS_H

// Document windows, the queue's head and the tag list of store pages,
// filled by hand for the pool's tests.

#include <map>
#include <string>

#include "app/scanocr/scanocrports.h"
#include "outside/docstore/page.h"
#include "platform/core/text.h"

namespace OCR::testing {

// The defaults are also what a document gets when the pool asks about it before the test has
// filled it in.
struct FakeWindow {
  int16_t numOcrPage = 0;
  std::shared_ptr<zt::docstore::Page> currentPage;
  bool dirty = false;
  bool colour150 = false;
};

// The pool reads and writes the same public fields the test does, so a test can prepare a window
// and later check its page number or dirty flag there.
class FakeScanOcrPorts : public ScanOcrPorts {
 public:
  explicit FakeScanOcrPorts(zt::ocr::Glyphor& control) : control_(control) {}

  zt::ocr::Glyphor& OcrControl() override { return control_; }
  int16_t ActiveDocTag() override { return activeDoc; }
  // Indexing the map adds a default window for an unknown document, so even a question leaves an
  // entry in windows.
  int16_t NumOcrPage(int16_t doc) override { return windows[doc].numOcrPage; }
  void SetNumOcrPage(int16_t doc, int16_t n) override { windows[doc].numOcrPage = n; }
  std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t doc) override {
    return windows[doc].currentPage;
  }
  void SetOCRPageDirty(int16_t doc, bool dirty) override { windows[doc].dirty = dirty; }
  bool Displaying150DPIColor(int16_t doc) override { return windows[doc].colour150; }
  bool AnyVisibleDocumentWindow() override { return visibleWindow; }
  int16_t QueueHeadDoc() override { return queueHead; }
  void AutoCorrect(int16_t poolPage) override { corrected.push_back(poolPage); }
  int16_t OCREngineCode() override { return 1; }
  bool TwoPageMode() override { return twoPage; }
  bool DeskewOn() override { return deskew; }
  bool DespeckleOn() override { return despeckle; }
  bool WhiteOnBlackOn() override { return whiteOnBlack; }

  // A plain name=value;... list, names without regard to case.
  std::string GetPropValueFromObjTag(const std::shared_ptr<zt::docstore::Page>& page,
                                     const std::string& name) override {
    for (const std::string& entry : zt::text::Split(page->Tag(), ";")) {
      const auto eq = entry.find('=');
      if (eq != std::string::npos && zt::text::EqualsNoCase(entry.substr(0, eq), name)) {
        // The first matching entry wins, and its value is everything after the first equals sign:
        // "a=b=c" gives "b=c" for "a". An absent name and an empty value both come back as an
        // empty string.
        return entry.substr(eq + 1);
      }
    }
    return std::string();
  }
  // Rebuilds the whole list, keeping the order: setting "B" to 3 in "A=1;b=2" gives "A=1;B=3",
  // with the name in the caller's spelling.
  void SetPropValueInObjTag(const std::shared_ptr<zt::docstore::Page>& page,
                            const std::string& name, const std::string& value) override {
    std::string out;
    bool done = false;
    for (const std::string& entry : zt::text::Split(page->Tag(), ";")) {
      if (entry.empty()) continue;
      const auto eq = entry.find('=');
      std::string e = entry;
      // Only the first match is replaced; later duplicates stay, but the getter stops at the first
      // and so reads the new value.
      if (!done && eq != std::string::npos && zt::text::EqualsNoCase(entry.substr(0, eq), name)) {
        e = name + "=" + value;
        done = true;
      }
      out += (out.empty() ? "" : ";") + e;
    }
    // A name not found goes at the end, without a leading semicolon when the list was empty.
    if (!done) out += (out.empty() ? "" : ";") + name + "=" + value;
    page->SetTag(out);
  }

  int16_t activeDoc = 1;
  bool visibleWindow = true;
  int16_t queueHead = 0;
  bool twoPage = false, deskew = true, despeckle = false, whiteOnBlack = false;
  std::map<int16_t, FakeWindow> windows;
  std::vector<int16_t> corrected;

 private:
  // Held by reference, so the control must outlive this object.
  zt::ocr::Glyphor& control_;
};

}  // namespace OCR::testing

#endif  // APP_SCANOCR_TESTS_FAKESCANOCRPORTS_H
