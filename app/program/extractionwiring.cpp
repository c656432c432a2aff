// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/extractionwiring.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/extraction/documentextraction.h"
#include "app/frameface/frmuserwarning.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/program/windowwords.h"
#include "app/reading/engine/reading.h"

namespace program {
namespace {

// Answers extraction's requests by looking up document windows, tiling them and asking the reading
// engine for a page's paragraphs. The struct below implements the ports over references it is
// given, and the public class only owns it and hands it out. Windows are found by tag at each
// request through this helper, which gives null for a tag of zero or less without asking the
// table.
frmChildDoc* ExtractedWin(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

}  // namespace

struct ProgramExtraction::Impl final : Extraction::ExtractionPorts {
  Impl(pageview::PageViewSite& pv, const docwindow::DocWindowPorts& w, Reading::ReadingEngine& r,
       app::SpeechPorts& feedback, PrefFileModule::PrefFiles& pf)
      : site(pv), windows(w), reading(r), speech(feedback), prefs(pf) {}

  pageview::PageViewSite& site;
  const docwindow::DocWindowPorts& windows;
  Reading::ReadingEngine& reading;
  app::SpeechPorts& speech;
  PrefFileModule::PrefFiles& prefs;

  Extraction::ExtractionWindow* Window(int16_t doc) override {
    return ExtractedWin(windows.Documents(), doc);
  }
  void TileBeside(int16_t source, int16_t made) override {
    captureModule::TileDocs(site, 0, source, made);
  }
  void RestoreShownPage(int16_t doc) override {
    // The qualification is needed: inside this struct the plain name finds this method, which
    // hides the namespace's function of the same name.
    program::RestoreShownPage(windows.Documents(), doc);
  }
  Extraction::ReadingParagraphs ParagraphsOf(int16_t doc, OCR::WordLayer& layer) override {
    frmChildDoc* w = ExtractedWin(windows.Documents(), doc);
    // With a window, the engine also gets a callback that builds the reading page from the given
    // layer; without one, it is asked by tag alone. The callback borrows both the window pointer
    // and the layer, so it must not be kept after this method returns.
    Reading::ReadingEngine::PageParagraphs p =
        w ? reading.ParagraphsOf(doc, [w, &layer] { return ocrglue::ReadingPageOf(*w, layer); })
          : reading.ParagraphsOf(doc);
    // The two lists are moved out of the local result, which is not used again, so a long page's
    // paragraphs are not copied here.
    return {std::move(p.ends), std::move(p.wordStarts), p.length};
  }
  // A plain flag in the page view's shared state, not a count: after two locks a single unlock
  // frees the status text.
  void LockStatusText(bool locked) override { site.Ports().State().statusTextLocked = locked; }
  uint32_t Rgb(int16_t n) override { return viewerModule::ColorNumberToRGB(n); }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  void DisplayWarning(const std::string& message, const std::string& valueName,
                      const std::string& caption) override {
    frmUserWarning warning(speech, prefs);
    warning.DisplayWarning(message, valueName, caption);
  }
};

ProgramExtraction::ProgramExtraction(pageview::PageViewSite& site,
                                     const docwindow::DocWindowPorts& windows,
                                     Reading::ReadingEngine& reading, app::SpeechPorts& speech,
                                     PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(site, windows, reading, speech, prefs)) {}

ProgramExtraction::~ProgramExtraction() = default;

// The reference points into d_, so extraction built over it must be gone before this object is.
Extraction::ExtractionPorts& ProgramExtraction::Ports() { return *d_; }

}  // namespace program
