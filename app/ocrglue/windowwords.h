// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_WINDOWWORDS_H
#define APP_OCRGLUE_WINDOWWORDS_H

// What spelling and word prediction read of a document window's words:
// its selected words, and the recognised text of any page of an image
// document; lookup finds the window of a tag.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/windowwords.h"

namespace app {
class Documents;
}
namespace docwindow {
class DocWindowPorts;
class WindowLookup;
}  // namespace docwindow

namespace ocrglue {

// The text box's selection, or the selected recognised words of the shown
// page joined by blanks; "" when nothing is selected.
std::string SelectedWordsOf(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
                            int16_t doc);

// Whether page (from 1) of the section docs shows for doc holds
// recognised text.
bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page);
// The recognised text of that page, a line break after each line; the
// window's own recognised page is released for it (RestoreShownPage gives
// it back).
std::string RecognisedTextOfPage(app::Documents& docs, docwindow::WindowLookup& lookup, int16_t doc,
                                 int32_t page);
void RestoreShownPage(app::Documents& docs, docwindow::WindowLookup& lookup, int16_t doc);

// The same, as the parts beside the windows ask them.
class WindowWords final : public docwindow::WindowWords {
 public:
  // All outlive this object; windows is asked only from its operations.
  WindowWords(const docwindow::DocWindowPorts& windows, app::Documents& docs,
              docwindow::WindowLookup& lookup)
      : windows_(windows), docs_(docs), lookup_(lookup) {}

  std::string SelectedWords(int16_t doc) override;
  bool PageHasRecognisedText(int16_t doc, int32_t page) override;
  std::string RecognisedTextOfPage(int16_t doc, int32_t page) override;
  void RestoreShownPage(int16_t doc) override;

 private:
  const docwindow::DocWindowPorts& windows_;
  app::Documents& docs_;
  docwindow::WindowLookup& lookup_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_WINDOWWORDS_H
