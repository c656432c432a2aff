// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HIGHLIGHTSWIRING_H
#define APP_PROGRAM_HIGHLIGHTSWIRING_H

// The highlights in the program: the highlights' DocumentHighlights over
// the document windows, offered as the windows' highlight ports, the
// frame's face and what reading aloud and the spelling check ask (the
// windows ask their notes and voice notes themselves).  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/highlights/documenthighlights.h"
#include "app/highlights/highlightsface.h"
#include "app/textedit/searchface.h"

namespace app {
class CommandRegistry;
class Documents;
class Modes;
class UserPorts;
}
namespace docwindow {
class FrameDocuments;
}
namespace Vocabulary {
class FrameVocabulary;
}
namespace Extraction {
class FrameExtraction;
}
namespace zt::docstore {
class Page;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramNotes;

class ProgramHighlights final : public docwindow::WindowHighlightPorts {
 public:
  // docs: the open-documents table; notes: where the
  // Find Object window selects a footnote; modes: the
  // highlighter's commands and buttons checked; vocabulary: whether a
  // list's words are being highlighted; voiceNotes: the voice notes and
  // bookmarks (null: none); extraction: whether an extraction is writing
  // a new document; replace: the find and replace window, closed as the
  // Find Object window opens.  All asked once the program is made.
  ProgramHighlights(app::Documents& docs, pageview::PageViewSite& site, ProgramNotes& notes,
                    app::Modes& modes, TextBoxModule::ReplaceDialogCloser& replace,
                    Vocabulary::FrameVocabulary& vocabulary,
                    Extraction::FrameExtraction& extraction,
                    Highlight::VoiceNoteMarks* voiceNotes = nullptr);
  ~ProgramHighlights() override;
  ProgramHighlights(const ProgramHighlights&) = delete;
  ProgramHighlights& operator=(const ProgramHighlights&) = delete;

  // The highlights themselves, which answer the reading engine, its unit
  // finder and the spelling check.
  Highlight::DocumentHighlights& Highlights();
  Highlight::FrameHighlights& Face();
  // Adds the highlights' commands to the program's registry; documents
  // outlives this object.
  void AddCommands(app::CommandRegistry& commands, docwindow::FrameDocuments& documents,
                   app::UserPorts& users);

  // docwindow::WindowHighlightPorts
  bool HighlighterActive() override;
  int32_t CurrentHighlighterColor() override;
  bool HighlighterCircle() override;
  void CancelHighlighter(int16_t doc) override;
  void DoHighlight(int16_t doc, int32_t colour, bool circle) override;
  void HighlightPointers(int16_t doc) override;
  void NormalPointers(int16_t doc) override;
  void RestoreImageHSNB(int16_t doc) override;
  bool ConfirmRotateLoss(int16_t doc) override;
  bool RefuseIfPageMarked(int16_t doc) override;
  bool ConfirmLoseLangTags(int16_t doc) override;
  bool AnnotationAtPosition(int32_t position, int16_t doc) override;
  bool IsFootnoteWindow(int16_t doc) override;
  bool VocabularyHighlightRunning() override;
  bool ExtractionRunning() override;
  int32_t NoteAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) override;
  int32_t SoundAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& index) override;

  // The find-object dialog is open.
  bool FindObjectOpen() const;
  bool FindObjectActive() override;

  // Draws the page's highlight table again (the shapes of the table
  // replace those drawn before).
  void RefreshImageHighlights(int16_t doc) override;

  // The boxes of a page's highlights as printed, in pixels of the page's
  // 300-dpi picture: the shown page's table, or another page's stored
  // marks with that page's recognition loaded into the window meanwhile
  // (the printing restores the shown page's afterwards).
  using PrintBox = Highlight::PrintedBox;
  std::vector<PrintBox> PrintedHighlightBoxes(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  Vocabulary::FrameVocabulary& vocabulary_;
  Extraction::FrameExtraction& extraction_;
};

}  // namespace program

#endif  // APP_PROGRAM_HIGHLIGHTSWIRING_H
