// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_TESTS_NULLNOTES_H
#define APP_NOTES_TESTS_NULLNOTES_H

// The notes' faces with nothing behind them: no note selected, every
// window editable, no document open, no voice note.  Fakes derive from
// them.

#include <cstdint>
#include <string>

#include "app/notes/notecommands.h"
#include "app/notes/notesface.h"

namespace Notes::testing {

// Answers the note interfaces with fixed values, so a fake needs to override only the calls its
// test is about. Lookups of an id or index give -1, and commands return without recording that
// they were called. The classes hold no state, so calls may come in any order and one never
// changes the answer of another.
class NullFrameNotes : public FrameNotes {
 public:
  int32_t GetNoteIndexNumber(int16_t) override { return -1; }
  int32_t GetNoteWidth(int16_t, int32_t) override { return 0; }
  bool IsStickyNoteAnnotation(int16_t, int32_t) override { return false; }
  bool IsTextNoteAnnotation(int16_t, int32_t) override { return false; }
  void ClearPropsAnn(int16_t) override {}
  void CreateStickyOrTextOrVoiceNote(int16_t, int16_t) override {}
  void CreateFootnote(int16_t, bool) override {}
  void CloseFootnote(int16_t) override {}
  int32_t SelectedFootnoteId() override { return -1; }
  bool SelectedFootnoteIsBubbleNote(int16_t) override { return false; }
  // The one question here answered with true, so code that asks it before changing a note can go
  // on. A fake of a read-only window has to override it.
  bool IsEditable(int16_t) override { return true; }
  bool StickyOrTextNoteIsSelected(int16_t) override { return false; }
  void DeleteSelectedStickyOrTextNote(int16_t) override {}
  void DeleteFootnote(int16_t, int32_t) override {}
  bool ImageOperationInProgress(int16_t) override { return false; }
  void DeleteMultipleNotes(int16_t) override {}
  void AddAnswerNotesToTest(int16_t) override {}
  void MakeSelectedNoteSticky(int16_t) override {}
  void MakeSelectedNoteText(int16_t) override {}
  void MakeSelectedNoteManualOrAutoWidth(int16_t, bool) override {}
  bool SelectedNoteExecute(int16_t, const std::string&) override { return false; }
  void MoveResizeSelectedNote(int16_t, bool) override {}
};

class NullNoteCommandFrame : public NoteCommandFrame {
 public:
  void PrepareForCommand() override {}
};

class NullNoteVoiceNotes : public NoteVoiceNotes {
 public:
  // Stays -1 even after DeleteVoiceNote, as nothing is stored.
  int32_t SelectedVoiceNote() override { return -1; }
  void DeleteVoiceNote(int16_t, int32_t) override {}
};

}  // namespace Notes::testing

#endif  // APP_NOTES_TESTS_NULLNOTES_H
