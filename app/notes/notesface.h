// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_NOTESFACE_H
#define APP_NOTES_NOTESFACE_H

// What the notes' own commands and the main frame's note pop-up ask of the
// notes of a document window.  UI thread only.

#include <cstdint>
#include <string>

namespace Notes {

class FrameNotes {
 public:
  virtual ~FrameNotes() = default;
  // The note whose pop-up was asked for, and what its entries show.
  virtual int32_t GetNoteIndexNumber(int16_t doc) = 0;
  // > 0 a fixed width, < 0 an automatic one.
  virtual int32_t GetNoteWidth(int16_t doc, int32_t note) = 0;
  virtual bool IsStickyNoteAnnotation(int16_t doc, int32_t note) = 0;
  virtual bool IsTextNoteAnnotation(int16_t doc, int32_t note) = 0;
  virtual void ClearPropsAnn(int16_t doc) = 0;

  // The note commands of the Tools menu and the note pop-up.  kind: 2
  // text note, 3 sticky note, 4 voice note.
  virtual void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) = 0;
  virtual void CreateFootnote(int16_t doc, bool bubble) = 0;
  virtual void CloseFootnote(int16_t doc) = 0;
  virtual int32_t SelectedFootnoteId() = 0;
  // The selected footnote is a bubble note: a bubble-note command edits
  // it in place of adding one.
  virtual bool SelectedFootnoteIsBubbleNote(int16_t doc) = 0;
  // Editing allowed in the window (the document window's IsEditable).
  virtual bool IsEditable(int16_t doc) = 0;
  virtual bool StickyOrTextNoteIsSelected(int16_t doc) = 0;
  // Each asks before it deletes.
  virtual void DeleteSelectedStickyOrTextNote(int16_t doc) = 0;
  virtual void DeleteFootnote(int16_t doc, int32_t id) = 0;
  // A selection box is drawn on the page image.
  virtual bool ImageOperationInProgress(int16_t doc) = 0;
  virtual void DeleteMultipleNotes(int16_t doc) = 0;
  virtual void AddAnswerNotesToTest(int16_t doc) = 0;
  virtual void MakeSelectedNoteSticky(int16_t doc) = 0;
  virtual void MakeSelectedNoteText(int16_t doc) = 0;
  virtual void MakeSelectedNoteManualOrAutoWidth(int16_t doc, bool manual) = 0;
  // Cut, Copy or Paste inside the selected note; false when none is.
  virtual bool SelectedNoteExecute(int16_t doc, const std::string& function) = 0;
  // The page image's move (or size) loop on the selected note.
  virtual void MoveResizeSelectedNote(int16_t doc, bool move) = 0;
};

}  // namespace Notes

#endif  // APP_NOTES_NOTESFACE_H
