// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HIGHLIGHTSWIRING_H
#define APP_PROGRAM_HIGHLIGHTSWIRING_H

// The highlights in the program: the highlights' DocumentHighlights over
// the document windows, their neighbours and the dialogs.  UI thread only.

#include <memory>

#include "app/highlights/documenthighlights.h"
#include "app/textedit/searchface.h"

namespace app {
class Documents;
class Modes;
}
namespace pageview {
class PageViewSite;
}
namespace program {

// The neighbours the highlights ask, made before them.
class HighlightsNeighbours {
 protected:
  HighlightsNeighbours(app::Documents& docs, pageview::PageViewSite& site);
  ~HighlightsNeighbours();
  std::unique_ptr<Highlight::DocumentHighlightsPorts> neighbours_;
};

// The highlights over the document windows: they answer the windows, the
// frame, reading aloud and the spelling check themselves.
class ProgramHighlights final : private HighlightsNeighbours, public Highlight::DocumentHighlights {
 public:
  // docs: the open-documents table; windows: the document windows'
  // neighbours (page view, recognition, notes); modes: the
  // highlighter's commands and buttons checked; voiceNotes: the voice notes and
  // bookmarks (null: none); replace: the find and replace window, and
  // magnifier: the spoken-word magnifier, both gone as the Find Object
  // window opens.  All asked once the program is made.
  ProgramHighlights(app::Documents& docs, pageview::PageViewSite& site,
                    const Highlight::HighlightNeighbours& windows, app::Modes& modes,
                    TextBoxModule::ReplaceDialogCloser& replace, app::DialogMagnifier& magnifier,
                    Highlight::VoiceNoteMarks* voiceNotes = nullptr);
  ~ProgramHighlights() override;
  ProgramHighlights(const ProgramHighlights&) = delete;
  ProgramHighlights& operator=(const ProgramHighlights&) = delete;

  Highlight::DocumentHighlights& Highlights() { return *this; }
  Highlight::FrameHighlights& Face() { return *this; }

  using PrintBox = Highlight::PrintedBox;
};

}  // namespace program

#endif  // APP_PROGRAM_HIGHLIGHTSWIRING_H
