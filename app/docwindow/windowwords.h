// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWWORDS_H
#define APP_DOCWINDOW_WINDOWWORDS_H

// What spelling, word prediction and the vocabulary lists read of a
// document window's words: its selected words, and the recognised text of
// any page of an image document.  A tag with no window gives the empty
// answer.  UI thread only.

#include <cstdint>
#include <string>

namespace app {
class Documents;
}

namespace docwindow {

class DocWindowPorts;

// The text box's selection, or the selected recognised words of the shown
// page joined by blanks; "" when nothing is selected.
std::string SelectedWordsOf(const DocWindowPorts& windows, int16_t doc);

// Whether page (from 1) of the section docs shows for doc holds
// recognised text.
bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page);
// The recognised text of that page, a line break after each line; the
// window's own recognised page is released for it (RestoreShownPage gives
// it back).
std::string RecognisedTextOfPage(app::Documents& docs, int16_t doc, int32_t page);
void RestoreShownPage(app::Documents& docs, int16_t doc);

// The recognised pages of the windows, for the parts that read every page
// of an image document.
class RecognisedPages {
 public:
  virtual ~RecognisedPages() = default;
  virtual bool PageHasRecognisedText(int16_t doc, int32_t page) = 0;
  virtual std::string RecognisedTextOfPage(int16_t doc, int32_t page) = 0;
  virtual void RestoreShownPage(int16_t doc) = 0;
};

// Those of the open-documents table's windows.
class WindowPages final : public RecognisedPages {
 public:
  // documents outlives this object; it is asked only when a page is.
  explicit WindowPages(app::Documents& documents) : documents_(documents) {}
  bool PageHasRecognisedText(int16_t doc, int32_t page) override {
    return docwindow::PageHasRecognisedText(documents_, doc, page);
  }
  std::string RecognisedTextOfPage(int16_t doc, int32_t page) override {
    return docwindow::RecognisedTextOfPage(documents_, doc, page);
  }
  void RestoreShownPage(int16_t doc) override { docwindow::RestoreShownPage(documents_, doc); }

 private:
  app::Documents& documents_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWWORDS_H
