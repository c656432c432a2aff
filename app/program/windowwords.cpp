// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/windowwords.h"

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/documents/model/docwindows.h"
#include "app/ocrglue/windowwords.h"

namespace program {

// Forwards questions about a window's words to ocrglue, building where needed a TagWindows lookup
// over the documents table that lasts for that one call.
std::string SelectedWordsOf(const docwindow::DocWindowPorts& windows, int16_t doc) {
  docwindow::TagWindows lookup{windows.Documents()};
  return ocrglue::SelectedWordsOf(windows, lookup, doc);
}
// Needs no window lookup, unlike its neighbours; the documents table is enough.
bool PageHasRecognisedText(app::Documents& docs, int16_t doc, int32_t page) {
  return ocrglue::PageHasRecognisedText(docs, doc, page);
}
std::string RecognisedTextOfPage(app::Documents& docs, int16_t doc, int32_t page) {
  docwindow::TagWindows lookup{docs};
  return ocrglue::RecognisedTextOfPage(docs, lookup, doc, page);
}
// The lookup is a local, so nothing may hold on to it after the return.
void RestoreShownPage(app::Documents& docs, int16_t doc) {
  docwindow::TagWindows lookup{docs};
  ocrglue::RestoreShownPage(docs, lookup, doc);
}

}  // namespace program
