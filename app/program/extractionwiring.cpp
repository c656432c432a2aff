// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/extractionwiring.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/formats/formatsface.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/extraction/documentextraction.h"
#include "app/frame/frmuserwarning.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/program/windowwords.h"
#include "app/reading/engine/reading.h"
#include "app/textedit/textboxmodule.h"

namespace program {
namespace {

frmChildDoc* ExtractedWin(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

}  // namespace

struct ProgramExtraction::Impl final : Extraction::ExtractionPorts {
  Impl(pageview::PageViewSite& pv, const docwindow::DocWindowPorts& w,
       fileFormats::FrameFormats& f, Reading::ReadingEngine& r, app::SpeechPorts& feedback, PrefFileModule::PrefFiles& pf, TextBoxModule::TextWindows& t,
       Extraction::DocumentExtraction& e)
      : site(pv),
        windows(w),
        formats(f),
        reading(r),
        speech(feedback),
        prefs(pf),
        textWindows(t),
        extraction(e) {}

  pageview::PageViewSite& site;
  const docwindow::DocWindowPorts& windows;
  fileFormats::FrameFormats& formats;
  Reading::ReadingEngine& reading;
  app::SpeechPorts& speech;
  PrefFileModule::PrefFiles& prefs;
  TextBoxModule::TextWindows& textWindows;
  Extraction::DocumentExtraction& extraction;

  Extraction::ExtractionWindow* Window(int16_t doc) override {
    return ExtractedWin(windows.Documents(), doc);
  }
  void CacheHSN(int16_t doc, bool forced) override { windows.Notes().CacheHSN(doc, forced); }
  int16_t NewTextFile() override { return formats.NewTextFile(); }
  void TileBeside(int16_t source, int16_t made) override {
    captureModule::TileDocs(site, 0, source, made);
  }
  void RestoreShownPage(int16_t doc) override {
    program::RestoreShownPage(windows.Documents(), doc);
  }
  void StopReadingIfActive() override { reading.StopReadingIfActive(); }
  void ResetReadingString() override { reading.ResetReadingString(true); }
  Extraction::ReadingParagraphs ParagraphsOf(int16_t doc, OCR::WordLayer& layer) override {
    frmChildDoc* w = ExtractedWin(windows.Documents(), doc);
    Reading::ReadingEngine::PageParagraphs p =
        w ? reading.ParagraphsOf(doc, [w, &layer] { return ocrglue::ReadingPageOf(*w, layer); })
          : reading.ParagraphsOf(doc);
    return {std::move(p.ends), std::move(p.wordStarts), p.length};
  }
  OCR::WordLayerPorts& LayerPorts() override { return windows.Ocr().Layer().Ports(); }
  void LockStatusText(bool locked) override { site.Ports().State().statusTextLocked = locked; }
  void SetBusyPointer(bool busy) override { textWindows.ShowHourglass(busy); }
  uint32_t Rgb(int16_t n) override { return viewerModule::ColorNumberToRGB(n); }
  void StartAutoSpell(int16_t doc) override { windows.Spelling().autoSpellStartDocument(doc); }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  void DisplayWarning(const std::string& message, const std::string& valueName,
                      const std::string& caption) override {
    frmUserWarning warning(speech, prefs);
    warning.DisplayWarning(message, valueName, caption);
  }
};

ProgramExtraction::ProgramExtraction(pageview::PageViewSite& site,
                                     const docwindow::DocWindowPorts& windows,
                                     fileFormats::FrameFormats& formats,
                                     Reading::ReadingEngine& reading, app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs,
                                     TextBoxModule::TextWindows& text,
                                     Extraction::DocumentExtraction& extraction)
    : d_(std::make_unique<Impl>(site, windows, formats, reading, speech, prefs, text,
                                extraction)) {}

ProgramExtraction::~ProgramExtraction() = default;

Extraction::ExtractionPorts& ProgramExtraction::Ports() { return *d_; }

app::NoteOptionValues ProgramExtraction::UserNoteDefaults() {
  return d_->extraction.NoteDefaults().values;
}
int16_t ProgramExtraction::StickyInitialWidth() {
  return d_->extraction.NoteDefaults().StickyAnnInitialWidth;
}
int16_t ProgramExtraction::TextInitialWidth() {
  return d_->extraction.NoteDefaults().TextAnnInitialWidth;
}

}  // namespace program
