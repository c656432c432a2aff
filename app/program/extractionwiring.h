// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_EXTRACTIONWIRING_H
#define APP_PROGRAM_EXTRACTIONWIRING_H

// What extraction asks of the program: a document window, its new
// document tiled beside it, the paragraphs of a page's reading text (the
// frame, the document windows, reading, the notes, the formats, the text
// boxes and spelling answer their own shares).  UI thread only.

#include <cstdint>
#include <memory>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class SpeechPorts;
}
namespace docwindow {
class DocWindowPorts;
}
namespace Extraction {
class ExtractionPorts;
}
namespace pageview {
class PageViewSite;
}
namespace Reading {
class ReadingEngine;
}

namespace program {

class ProgramExtraction final {
 public:
  // Every argument outlives this object and is only kept here; extraction
  // is made over Ports().
  ProgramExtraction(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                    Reading::ReadingEngine& reading, app::SpeechPorts& speech,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramExtraction();
  ProgramExtraction(const ProgramExtraction&) = delete;
  ProgramExtraction& operator=(const ProgramExtraction&) = delete;

  Extraction::ExtractionPorts& Ports();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_EXTRACTIONWIRING_H
