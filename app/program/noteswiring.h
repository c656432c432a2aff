// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_NOTESWIRING_H
#define APP_PROGRAM_NOTESWIRING_H

// The notes in the program: the document windows' notes
// (docwindow::WindowNotes) over the page view, the recognised page and the
// voice notes, the bubble and the teacher's editor with the bubble's
// voice, and the ports of the frame and reading handed on to them.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/notes/notesface.h"
#include "app/notes/notequeries.h"
#include "app/reading/engine/readingports.h"

namespace docwindow {
class FrameDocuments;
}
namespace mainframe {
class FrameSide;
class SpeakingDialog;
}  // namespace mainframe
namespace SoundModule {
class FrameVoiceNotes;
}
namespace Printing {
struct PrintNote;
}
namespace app {
class CommandRegistry;
class Documents;
class FrameFace;
class Modes;
}  // namespace app

namespace TextBoxModule {
class TextWindows;
}
namespace vocalonModule {
class Voices;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramVoiceNotes;

class ProgramNotes final : public docwindow::WindowNotesPorts,
                           public Notes::FrameNotes,
                           public Notes::NoteQueries,
                           public Reading::ReadingBubbleNotes {
 public:
  // frame: the status bar; modes: the note commands' and buttons' states;
  // documents: the open-documents table; voices: the bubble's speech;
  // voiceNotes: a voice note placed at a click (null: none); text: the
  // text box operations that measure a bubble's anchor in a text (null:
  // the bubble stands beside the page).
  // All used once the program is made.
  ProgramNotes(pageview::PageViewSite& site, app::FrameFace& frame, app::Modes& modes,
               app::Documents& documents, vocalonModule::Voices& voices,
               ProgramVoiceNotes* voiceNotes = nullptr, TextBoxModule::TextWindows* text = nullptr);
  ~ProgramNotes() override;
  ProgramNotes(const ProgramNotes&) = delete;
  ProgramNotes& operator=(const ProgramNotes&) = delete;

  // docwindow::WindowNotesPorts (the table members go to the windows' own tables)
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

  // What the windows' highlight ports hands on to the notes: placing
  // notes, footnotes and their pane.
  int16_t NotePlacementKind();
  int32_t SelectedFootnoteId();
  void SetSelectedFootnoteId(int32_t id);
  void CancelCreateNote();
  void ContinueCreateStickyOrTextOrVoiceNote(int16_t doc, int32_t x, int32_t y);
  void MoveNoteAnchor(int16_t doc, int32_t noteId, int32_t word);
  int32_t NoteIdent(int16_t doc, int32_t index);
  void SelectFootnote(int16_t doc, int32_t id, bool flag);
  void OpenFootnote(int16_t doc, int32_t id, int32_t position);
  void CloseFootnote(int16_t doc);
  int32_t GetNoteIndexFromID(int16_t doc, int32_t id);
  void NoteTextAnchorSelect(int16_t doc, int32_t id);

  // Notes::FrameNotes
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
  std::vector<Printing::PrintNote> PrintedNotes(int16_t doc, int32_t fromPage, int32_t toPage);

  // The bubble's share of the speech control's events while it speaks.
  mainframe::SpeakingDialog& BubbleSpeechEvents();

  // Adds the notes' commands to the program's registry over the document
  // windows, the frame's preparing of the page and the voice notes; all
  // three outlive this object.
  void AddCommands(app::CommandRegistry& commands, docwindow::FrameDocuments& documents,
                   mainframe::FrameSide& side, SoundModule::FrameVoiceNotes& voiceNotes);

  // Reading::ReadingBubbleNotes: the bubble notes reading meets.
  int32_t NextTeacherNoteInImage(int16_t doc, int32_t fromWord, int32_t toWord, int16_t& option,
                                 int16_t& noteIndex) override;
  int32_t NextTeacherNoteInText(int16_t doc, int32_t from, int32_t to, int16_t& option, int16_t& noteIndex,
                                int32_t& markLength) override;
  bool PopupBubbleHelp(int16_t doc, int16_t noteIndex, int32_t position, int32_t length) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_NOTESWIRING_H
