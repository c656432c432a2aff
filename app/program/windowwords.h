// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WINDOWWORDS_H
#define APP_PROGRAM_WINDOWWORDS_H

// What spelling and word prediction read of a document window's words:
// its selected words, and the recognised text of any page of an image
// document.  UI thread only.  They are the OCR glue's
// (app/ocrglue/windowwords.h), handed on to the wiring files here.

#include <cstdint>
#include <string>

namespace app {
class Documents;
}
namespace docwindow {
class DocWindowPorts;
}

namespace program {

// The text box's selection, or the selected recognised words of the shown
// page joined by blanks; "" when nothing is selected.
std::string SelectedWordsOf(const docwindow::DocWindowPorts& windows, int16_t doc);

// Whether page (from 1) of the window's section holds recognised text.
bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page);
// The recognised text of that page, a line break after each line; the
// window's own recognised page is released for it (RestoreShownPage gives
// it back).
std::string RecognisedTextOfPage(app::Documents& docs, int16_t doc, int32_t page);
void RestoreShownPage(app::Documents& docs, int16_t doc);

}  // namespace program

#endif  // APP_PROGRAM_WINDOWWORDS_H
