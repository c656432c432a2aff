// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_EXTRACTIONWIRING_H
#define APP_PROGRAM_EXTRACTIONWIRING_H

// What extraction asks of the program: a document window, its new
// document tiled beside it, the paragraphs of a page's reading text (the
// frame, the document windows, reading, the notes, the formats, the text
// boxes and spelling answer their own shares); and
// the default note options of the one Extraction::DocumentExtraction as
// the document windows take them.  UI thread only.

#include <cstdint>
#include <memory>

#include "app/docwindow/docwindowports.h"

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
class DocumentExtraction;
class ExtractionPorts;
}
namespace pageview {
class PageViewSite;
}
namespace Reading {
class ReadingEngine;
}

namespace program {

class ProgramExtraction final : public docwindow::WindowNoteDefaultsPorts {
 public:
  // Every argument outlives this object and is only kept here; extraction
  // is made over Ports().
  ProgramExtraction(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                    Reading::ReadingEngine& reading, app::SpeechPorts& speech,
                    PrefFileModule::PrefFiles& prefs, Extraction::DocumentExtraction& extraction);
  ~ProgramExtraction() override;
  ProgramExtraction(const ProgramExtraction&) = delete;
  ProgramExtraction& operator=(const ProgramExtraction&) = delete;

  Extraction::ExtractionPorts& Ports();

  // docwindow::WindowNoteDefaultsPorts
  app::NoteOptionValues UserNoteDefaults() override;
  int16_t StickyInitialWidth() override;
  int16_t TextInitialWidth() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_EXTRACTIONWIRING_H
