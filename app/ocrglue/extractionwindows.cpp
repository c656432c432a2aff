// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/extractionwindows.h"

#include <utility>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frameface/frmuserwarning.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/windowwords.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/reading/engine/reading.h"

namespace ocrglue {

// Answers extraction's requests by passing them to the window lookup, the page view site, the
// reading engine and the warning form. Documents are named by tag throughout, and a tag is looked
// up afresh at each call, so no window pointer is kept here.
Extraction::ExtractionWindow* ExtractionWindows::Window(int16_t doc) {
  return lookup_.WindowOfTag(doc);
}

void ExtractionWindows::TileBeside(int16_t source, int16_t made) {
  captureModule::TileDocs(site_, 0, source, made);
}

void ExtractionWindows::RestoreShownPage(int16_t doc) {
  // The qualified name is needed: unqualified, it would find this one-argument member instead of
  // the free function.
  ocrglue::RestoreShownPage(docs_, lookup_, doc);
}

// A window's page is read through the layer extraction made over it;
// without a window, reading's own text stands.
Extraction::ReadingParagraphs ExtractionWindows::ParagraphsOf(int16_t doc, OCR::WordLayer& layer) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  // The lambda holds the layer by reference and the window as a bare pointer, so it must not be
  // run after either is gone.
  Reading::ReadingEngine::PageParagraphs p =
      w ? reading_.ParagraphsOf(doc, [w, &layer] { return ReadingPageOf(*w, layer); })
        : reading_.ParagraphsOf(doc);
  // Filled by position: the order must match the fields of ReadingParagraphs.
  return {std::move(p.ends), std::move(p.wordStarts), p.length};
}

void ExtractionWindows::LockStatusText(bool locked) {
  site_.Ports().State().statusTextLocked = locked;
}

uint32_t ExtractionWindows::Rgb(int16_t colourNumber) {
  return viewerModule::ColorNumberToRGB(colourNumber);
}

void ExtractionWindows::DisplayWarning(const std::string& message, const std::string& valueName,
                                       const std::string& caption) {
  frmUserWarning warning(speech_, prefs_);
  warning.DisplayWarning(message, valueName, caption);
}

}  // namespace ocrglue
