// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_EXTRACTIONWINDOWS_H
#define APP_OCRGLUE_EXTRACTIONWINDOWS_H

// The document windows as extraction meets them: a window by its tag, its
// new document tiled beside it, its shown page's recognised words given
// back after other pages were read, the paragraphs of a page's reading
// text (reading's analysis over a layer of extraction's own), the status
// text held, the colours of the colour numbers, the warnings that can be
// switched off and the user's preference files.  UI thread only.

#include <cstdint>
#include <string>

#include "app/extraction/documentextraction.h"

namespace app {
class Documents;
class SpeechPorts;
}  // namespace app
namespace docwindow {
class WindowLookup;
}
namespace pageview {
class PageViewSite;
}
namespace PrefFileModule {
class PrefFiles;
}
namespace Reading {
class ReadingEngine;
}

namespace ocrglue {

class ExtractionWindows final : public Extraction::ExtractionPorts {
 public:
  // All outlive this object; docs is the open-documents table, lookup
  // finds the window a tag names, speech is the windows' spoken feedback.
  ExtractionWindows(pageview::PageViewSite& site, app::Documents& docs,
                    docwindow::WindowLookup& lookup, Reading::ReadingEngine& reading,
                    app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs)
      : site_(site),
        docs_(docs),
        lookup_(lookup),
        reading_(reading),
        speech_(speech),
        prefs_(prefs) {}

  Extraction::ExtractionWindow* Window(int16_t doc) override;
  void TileBeside(int16_t source, int16_t made) override;
  void RestoreShownPage(int16_t doc) override;
  Extraction::ReadingParagraphs ParagraphsOf(int16_t doc, OCR::WordLayer& layer) override;
  void LockStatusText(bool locked) override;
  uint32_t Rgb(int16_t colourNumber) override;
  void DisplayWarning(const std::string& message, const std::string& valueName,
                      const std::string& caption) override;
  PrefFileModule::PrefFiles& Prefs() override { return prefs_; }

 private:
  pageview::PageViewSite& site_;
  app::Documents& docs_;
  docwindow::WindowLookup& lookup_;
  Reading::ReadingEngine& reading_;
  app::SpeechPorts& speech_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_EXTRACTIONWINDOWS_H
