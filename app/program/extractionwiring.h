// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_EXTRACTIONWIRING_H
#define APP_PROGRAM_EXTRACTIONWIRING_H

// Extraction in the program: the Extract dialogs over the document windows
// (their stored pages, notes, highlights, recognised text and bookmarks),
// each extraction writing into a new text document tiled beside its
// source; the colour set-up of the options dialog and the print options;
// the user's default note options, loaded with the user's settings, and
// their dialog, which offers new values to the open windows.  UI thread
// only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/settingschain.h"
#include "app/docwindow/docwindowseams.h"
#include "app/frame/frameneighbours.h"

namespace docwindow {
class FrameDocuments;
class Neighbours;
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

namespace program {

class ProgramExtraction final : public mainframe::FrameExtraction, public docwindow::NoteDefaultsSeam {
 public:
  // Every argument outlives this object and is only kept here; next: the
  // settings follow-ups after the note options'.
  ProgramExtraction(docwindow::FrameDocuments& documents, const docwindow::Neighbours& windows,
                    fileFormats::FrameFormats& formats, Notes::NoteQueries& notes, Reading::ReadingEngine& reading,
                    mainframe::FrameSide& side, app::SettingsSink& next);
  ~ProgramExtraction() override;
  ProgramExtraction(const ProgramExtraction&) = delete;
  ProgramExtraction& operator=(const ProgramExtraction&) = delete;

  // mainframe::FrameExtraction
  void ShowExtract() override;
  void ShowExtractText() override;
  void ShowNoteOptions() override;
  void ShowHighlightOptions(int16_t flavor) override;
  bool ExtractionRunning(bool stop) override;

  // The follow-ups that load the default note options with the settings.
  app::SettingsSink& SettingsFollowUps();
  // docwindow::NoteDefaultsSeam: what the document windows take of the
  // default note options.
  app::NoteOptionValues UserNoteDefaults() override;
  int16_t StickyInitialWidth() override;
  int16_t TextInitialWidth() override;

  // The highlighted text printing lists: an image document's highlights
  // of stored pages from..to with their recognised words, or a text
  // document's highlighted runs (every page).
  std::vector<Printing::PrintedHighlight> PrintedHighlights(int16_t doc, int32_t fromPage, int32_t toPage);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_EXTRACTIONWIRING_H
