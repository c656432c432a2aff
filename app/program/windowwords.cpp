// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/windowwords.h"

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/windowlookup.h"
#include "app/documents/model/docwindows.h"
#include "app/ocrglue/windowwords.h"

namespace program {
namespace {

// The windows named by the words' callers.
class WordsTagWindows final : public docwindow::WindowLookup {
 public:
  explicit WordsTagWindows(app::Documents& docs) : docs_(docs) {}
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
  }

 private:
  app::Documents& docs_;
};

}  // namespace

std::string SelectedWordsOf(const docwindow::DocWindowPorts& windows, int16_t doc) {
  WordsTagWindows lookup{windows.Documents()};
  return ocrglue::SelectedWordsOf(windows, lookup, doc);
}
bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page) {
  return ocrglue::PageHasRecognisedText(docs, doc, page);
}
std::string RecognisedTextOfPage(app::Documents& docs, int16_t doc, int32_t page) {
  WordsTagWindows lookup{docs};
  return ocrglue::RecognisedTextOfPage(docs, lookup, doc, page);
}
void RestoreShownPage(app::Documents& docs, int16_t doc) {
  WordsTagWindows lookup{docs};
  ocrglue::RestoreShownPage(docs, lookup, doc);
}

}  // namespace program
