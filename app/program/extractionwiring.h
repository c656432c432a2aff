// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_EXTRACTIONWIRING_H
#define APP_PROGRAM_EXTRACTIONWIRING_H

// Extraction in the program: the extraction's DocumentExtraction over the
// document windows, the frame, reading aloud and the new text documents,
// offered as the frame's extraction and the windows' note defaults.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/documents/formats/formatsports.h"
#include "app/extraction/extractionface.h"

namespace ATX45Lib {
class TextDocument;
}
namespace PrefFileModule {
class PrefFiles;
}
namespace TextBoxModule {
class TextWindows;
}
namespace app {
class CommandRegistry;
class Documents;
class SpeechPorts;
}  // namespace app
namespace docwindow {
class FrameDocuments;
class DocWindowPorts;
}
namespace fileFormats {
class FrameFormats;
}
namespace mainframe {
class FrameSide;
}
namespace Notes {
class NoteQueries;
}

namespace Reading {
class ReadingEngine;
}

namespace Printing {
struct PrintedHighlight;
}

namespace pageview {
class PageViewSite;
}
namespace PrefFileModule {
class PendingWrites;
}  // namespace PrefFileModule
namespace program {

class ProgramExtraction final : public Extraction::FrameExtraction,
                                public docwindow::WindowNoteDefaultsPorts,
                                public fileFormats::RecognisedPageTexts {
 public:
  // Every argument outlives this object and is only kept here; docs is
  // the open-documents table; text sets the mouse pointer over every
  // window.
  ProgramExtraction(app::Documents& docs, pageview::PageViewSite& site,
                    docwindow::FrameDocuments& documents, const docwindow::DocWindowPorts& windows,
                    fileFormats::FrameFormats& formats, Notes::NoteQueries& notes,
                    Reading::ReadingEngine& reading, mainframe::FrameSide& side,
                    app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs,
                    TextBoxModule::TextWindows& text);
  ~ProgramExtraction() override;
  ProgramExtraction(const ProgramExtraction&) = delete;
  ProgramExtraction& operator=(const ProgramExtraction&) = delete;

  // Extraction::FrameExtraction
  void ShowExtract() override;
  void ShowExtractText() override;
  void ShowNoteOptions() override;
  void ShowHighlightOptions(int16_t flavor) override;
  bool ExtractionRunning(bool stop) override;
  // Adds extraction's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

  // The settings load's follow-up: the default note options come with the
  // user's (their defaults written back into pending).
  void LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites* pending = nullptr);
  // docwindow::WindowNoteDefaultsPorts: what the document windows take of the
  // default note options.
  app::NoteOptionValues UserNoteDefaults() override;
  int16_t StickyInitialWidth() override;
  int16_t TextInitialWidth() override;

  // The highlighted text printing lists: an image document's highlights
  // of stored pages from..to with their recognised words, or a text
  // document's highlighted runs (every page).
  std::vector<Printing::PrintedHighlight> PrintedHighlights(int16_t doc, int32_t fromPage, int32_t toPage);
  // The highlights of every page of an image document, as extracted.
  std::string ImageHighlightText(int16_t doc);
  // A recognised page's text as Save as Text writes it.
  std::string RecognisedPageText(int16_t doc, int32_t index) override;
  // The printed lists of notes and of highlighted text.
  void PrintedNotesList(int16_t doc, int32_t fromPage, int32_t toPage, ATX45Lib::TextDocument& list);
  void PrintedHighlightsList(int16_t doc, int32_t fromPage, int32_t toPage, ATX45Lib::TextDocument& list);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_EXTRACTIONWIRING_H
