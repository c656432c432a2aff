// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/docwindowseams.h"

#include "app/docwindow/windowstate.h"

namespace docwindow {

namespace {

Seams installed;

template <typename T>
T& OrDefault(T* seam) {
  static T fallback;
  return seam ? *seam : fallback;
}

}  // namespace

PageViewSeam& PageView() { return OrDefault(installed.pageView); }
ReadingSeam& ReadingAloud() { return OrDefault(installed.reading); }
HighlightSeam& Highlights() { return OrDefault(installed.highlight); }
NotesSeam& Notes() { return OrDefault(installed.notes); }
OcrSeam& Ocr() { return OrDefault(installed.ocr); }
SpellingSeam& Spelling() { return OrDefault(installed.spelling); }
ToolbarsSeam& Toolbars() { return OrDefault(installed.toolbars); }
OnlineSeam& Online() { return OrDefault(installed.online); }

std::unique_ptr<ThumbnailControl> MakeThumbnailControl(zt::forms::Form& form,
                                                       const std::string& name) {
  if (installed.thumbnails) {
    if (auto made = installed.thumbnails(form, name)) return made;
  }
  return std::make_unique<ThumbnailControl>();
}

void SetSeams(const Seams& seams) { installed = seams; }
const Seams& InstalledSeams() { return installed; }
void SetPageViewSeam(PageViewSeam* seam) { installed.pageView = seam; }
void SetReadingSeam(ReadingSeam* seam) { installed.reading = seam; }
void SetHighlightSeam(HighlightSeam* seam) { installed.highlight = seam; }
void SetNotesSeam(NotesSeam* seam) { installed.notes = seam; }
void SetOcrSeam(OcrSeam* seam) { installed.ocr = seam; }
void SetSpellingSeam(SpellingSeam* seam) { installed.spelling = seam; }
void SetToolbarsSeam(ToolbarsSeam* seam) { installed.toolbars = seam; }
void SetOnlineSeam(OnlineSeam* seam) { installed.online = seam; }
void SetThumbnailFactory(ThumbnailFactory factory) { installed.thumbnails = std::move(factory); }

ScopedSeams::ScopedSeams(const Seams& seams) : previous_(installed) { installed = seams; }
ScopedSeams::~ScopedSeams() { installed = previous_; }

WindowState& ProgramWindowState() {
  static WindowState state;
  return state;
}

void ResetProgramWindowState() { ProgramWindowState() = WindowState{}; }

}  // namespace docwindow
