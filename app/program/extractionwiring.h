// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_EXTRACTIONWIRING_H
#define APP_PROGRAM_EXTRACTIONWIRING_H

// What extraction asks of the program: a document window, reading aloud
// and the new text documents (the frame and the document windows answer
// their own shares); and
// the default note options of the one Extraction::DocumentExtraction as
// the document windows take them.  UI thread only.

#include <cstdint>
#include <memory>

#include "app/docwindow/docwindowports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace TextBoxModule {
class TextWindows;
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
namespace fileFormats {
class FrameFormats;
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
  // is made over Ports(); text sets the mouse pointer over every window.
  ProgramExtraction(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows, fileFormats::FrameFormats& formats,
                    Reading::ReadingEngine& reading, app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs,
                    TextBoxModule::TextWindows& text, Extraction::DocumentExtraction& extraction);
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
