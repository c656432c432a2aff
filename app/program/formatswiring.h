// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_FORMATSWIRING_H
#define APP_PROGRAM_FORMATSWIRING_H

// The document formats wired into the program: their ports over the
// document windows, the frame and reading; the conversion control is
// handed to them itself.

#include <memory>

namespace app {
class DocFormats;
class Documents;
class Modes;
}
namespace docwindow {
class DocumentWindows;
}
namespace fileFormats {
class FormatsPorts;
class FrameFormats;
class RecognisedPageTexts;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class FrameReading;
}

namespace pageview {
class PageViewSite;
}
namespace transmuto {
class TextConversion;
}
namespace program {

class ProgramFormats {
 public:
  // side: the frame, whose Read the Web a web link goes to; conversion:
  // the conversion control, which imports and exports; documents: the
  // open-documents table the formats work on.
  ProgramFormats(pageview::PageViewSite& site, docwindow::DocumentWindows& windows,
                 mainframe::FrameSide& side, Reading::FrameReading& reading,
                 transmuto::TextConversion& conversion, app::Modes& modes,
                 app::Documents& documents, fileFormats::RecognisedPageTexts& pageTexts);
  ~ProgramFormats();
  ProgramFormats(const ProgramFormats&) = delete;
  ProgramFormats& operator=(const ProgramFormats&) = delete;

  fileFormats::FrameFormats& Face();
  fileFormats::FormatsPorts& Ports();
  // The formats as the documents open and save.
  app::DocFormats& DocumentFormats();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_FORMATSWIRING_H
