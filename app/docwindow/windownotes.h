// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWNOTES_H
#define APP_DOCWINDOW_WINDOWNOTES_H

// The notes of the document windows: their records, sticky and text
// notes, the drawing of a page's notes, placing notes, footnotes and
// their pane, bubble notes at their anchors, the note commands and the
// note queries reading, extraction and printing take (extraction has the
// marks kept with their page), all over the
// windows and their annotation tables.  UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/documentwindows.h"
#include "app/docprops/printing.h"
#include "app/docwindow/docwindowports.h"
#include "app/extraction/extractionowners.h"
#include "app/frameface/modeactions.h"
#include "app/modes/statefacts.h"
#include "app/notes/notequeries.h"
#include "app/notes/notesface.h"
#include "app/notes/readingbubblenotes.h"

class frmChildDoc;
namespace app {
class Documents;
class FrameFace;
class Modes;
}
namespace TeacherNotes {
class TeacherNoteWindows;
}
namespace TextBoxModule {
class TextWindows;
}

namespace docwindow {

// A word of the page a window shows, in the picture's pixels.
struct NoteWord {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};

class WindowNotes final : public WindowNotesPorts,
                          public Extraction::PageMarks,
                          public app::FootnoteActions,
                          public app::NoteFacts,
                          public Notes::FrameNotes,
                          public Notes::NoteQueries,
                          public Notes::ReadingBubbleNotes,
                          public Printing::NotesToPrint {
 public:
  // The page view and the recognised page under a window.
  class PagePorts {
   public:
    virtual ~PagePorts() = default;
    // The document window of a tag; null when there is none.
    virtual frmChildDoc* DocumentWindow(int16_t doc) = 0;
    // The shown page's words in reading order (word numbers from 1);
    // empty when the page is not recognised.
    virtual std::vector<NoteWord> PageWords(frmChildDoc& window) = 0;
    // The place in that reading order (from 1) of a recognised word number
    // (its sign ignored); past the last word for one the page lacks.
    virtual int32_t ReadingIndexOf(int16_t doc, int32_t wordNumber) = 0;
    // The window has a page view that anchors are drawn on.
    virtual bool DrawsAnchors(frmChildDoc& window) = 0;
    // How far (page pixels) a bubble's anchor reaches from its word's
    // corner: the anchor's edge while anchors are small, 0 while large.
    virtual int32_t BubbleAnchorReach(frmChildDoc& window) = 0;
    // A footnote's (or bubble note's) anchor for its word at (x, y), made
    // on the page view; null when the view made none it can file.
    virtual app::AnnotationRef CreateAnchor(frmChildDoc& window, bool bubble, int32_t x, int32_t y,
                                            const std::string& label) = 0;
    // The anchor drawn again, selected (red) or not, in place of current.
    virtual app::AnnotationRef SelectAnchor(frmChildDoc& window, const app::AnnotationRef& current,
                                            bool bubble, bool selected, int32_t x, int32_t y) = 0;
    // The footnote pane tiled beside its window, and closed.
    virtual void TileFootnotePane(int16_t doc) = 0;
    virtual void EndFootnotePane(int16_t doc) = 0;
  };

  // The voice notes of a window's page.
  // frame: the status bar; modes: the note commands' and buttons' states;
  // windows: the program's window state (its rubber band and tools' state);
  // documents: the open-documents table whose windows take the notes;
  // bubbles: the bubble and the teacher's editor; voice: voice notes (null:
  // none); text: the text box operations that measure a bubble's anchor in
  // a text (null: the bubble stands beside the page).  All outlive this
  // object.
  WindowNotes(app::FrameFace& frame, app::Modes& modes, WindowState& windows,
              app::Documents& documents, TeacherNotes::TeacherNoteWindows& bubbles, PagePorts& page,
              SoundModule::WindowVoiceNotes* voice, TextBoxModule::TextWindows* text);
  WindowNotes(const WindowNotes&) = delete;
  WindowNotes& operator=(const WindowNotes&) = delete;

  // WindowNotesPorts (the table members go to the windows' own tables)
  int32_t AddZNDLNoteRecord(int16_t doc) override;
  void CreateStickyOrText(int16_t doc, int16_t type, int32_t index, int32_t x, int32_t y,
                          const std::string& text) override;
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override;
  void UpdateAllStickies(int16_t doc) override;
  bool NoteSelected(int16_t doc) override;
  void AnnotateNotes(int16_t doc) override;
  void RequestNotePopup(int16_t doc) override;
  int32_t FootnoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) override;
  int32_t InvisNoteAnchorAtXY(int16_t doc, int32_t x, int32_t y) override;
  bool CacheHSN(int16_t doc, bool force) override;
  int32_t HSNChangeCount(int16_t doc) override;
  void CountTableChange(int16_t doc) override;
  int32_t FindSoundIndex(int16_t doc, int32_t id) override;
  int32_t SoundPosition(int16_t doc, int32_t index) override;
  void SetSoundPosition(int16_t doc, int32_t index, int32_t position) override;
  void SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed) override;
  void RemoveAllAnnotations(int16_t doc) override;
  void RemoveSelectAnnotations(int16_t doc) override;

  // Placing notes, footnotes and their pane.
  int16_t NotePlacementKind() override;
  int32_t SelectedFootnoteId() override;
  void SetSelectedFootnoteId(int32_t id) override;
  void CancelCreateNote() override;
  void ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y) override;
  void MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word) override;
  int32_t NoteIdent(int16_t doc, int32_t index) override;
  void SelectFootnote(int16_t doc, int32_t id, bool flag) override;
  void OpenFootnote(int16_t doc, int32_t id, int32_t position) override;
  void CloseFootnote(int16_t doc) override;
  int32_t GetNoteIndexFromID(int16_t doc, int32_t id) override;
  void NoteTextAnchorSelect(int16_t doc, int32_t id) override;

  // The frame's note commands and pop-up.  kind: 2 text note, 3 sticky
  // note, 4 voice note.
  int32_t GetNoteIndexNumber(int16_t doc) override;
  int32_t GetNoteWidth(int16_t doc, int32_t note) override;
  bool IsStickyNoteAnnotation(int16_t doc, int32_t note) override;
  bool IsTextNoteAnnotation(int16_t doc, int32_t note) override;
  void ClearPropsAnn(int16_t doc) override;
  void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) override;
  void CreateFootnote(int16_t doc, bool bubble) override;
  bool IsEditable(int16_t doc) override;
  bool StickyOrTextNoteIsSelected(int16_t doc) override;
  void DeleteSelectedStickyOrTextNote(int16_t doc) override;
  void DeleteFootnote(int16_t doc, int32_t id) override;
  bool ImageOperationInProgress(int16_t doc) override;
  void DeleteMultipleNotes(int16_t doc) override;
  void AddAnswerNotesToTest(int16_t doc) override;
  void MakeSelectedNoteSticky(int16_t doc) override;
  void MakeSelectedNoteText(int16_t doc) override;
  void MakeSelectedNoteManualOrAutoWidth(int16_t doc, bool manual) override;
  bool SelectedNoteExecute(int16_t doc, const std::string& function) override;
  void MoveResizeSelectedNote(int16_t doc, bool move) override;

  // Notes::NoteQueries
  std::vector<Notes::NoteInfo> PageNotes(int16_t doc) override;
  std::vector<Notes::NoteInfo> StoredPageNotes(int16_t doc, int32_t page) override;
  std::optional<Notes::NoteInfo> NoteById(int16_t doc, int32_t id) override;

  // The selected footnote of the window is a bubble note with questions.
  bool SelectedFootnoteIsBubbleNote(int16_t doc) override;

  // What printing asks: the notes stored with pages from..to (stored page
  // numbers, cut to the document's pages).
  std::vector<Printing::PrintNote> PrintedNotes(int16_t doc, int32_t fromPage,
                                                int32_t toPage) override;

  // The bubble notes reading meets: the next in virtual words
  // fromWord..toWord (toWord 0: to the end) or text positions from..to.
  int32_t NextTeacherNoteInImage(int16_t doc, int32_t fromWord, int32_t toWord, int16_t& option,
                                 int16_t& noteIndex) override;
  int32_t NextTeacherNoteInText(int16_t doc, int32_t from, int32_t to, int16_t& option, int16_t& noteIndex,
                                int32_t& markLength) override;
  // The bubble at its anchor; an image page passes position and length 0.
  bool PopupBubbleHelp(int16_t doc, int16_t noteIndex, int32_t position, int32_t length) override;

 private:
  // A bubble note: the teacher edits it, anyone else opens its bubble.
  bool EditBubbleNote(int16_t doc, int32_t index);
  frmChildDoc* WindowFor(int16_t doc);
  app::AnnotationTables* TablesFor(int16_t doc);
  void PointerOnAll(int16_t pointer);
  void SetStatus(const std::string& text);
  // Tells why a note cannot be made here (OK, exclamation icon).
  void Refuse(const std::string& text);

  app::FrameFace& frame_;
  app::Modes& modes_;
  WindowState& windows_;
  app::Documents& docs_;
  TableNotes tables_;
  TeacherNotes::TeacherNoteWindows& bubbles_;
  PagePorts& page_;
  SoundModule::WindowVoiceNotes* voice_ = nullptr;
  TextBoxModule::TextWindows* text_ = nullptr;
  int16_t placement_ = 0;          // NotePlacementMode: 0, 2 text, 3 sticky, 4 voice
  int32_t selectedFootnote_ = -1;  // SelectedFootnoteID
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWNOTES_H
