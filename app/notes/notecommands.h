// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_NOTECOMMANDS_H
#define APP_NOTES_NOTECOMMANDS_H

// The notes' commands in the program's command registry: footnote, bubble
// note, sticky note and text note, closing the footnote pane, deleting a
// note (the selected sticky or text note, else the selected footnote, else
// the selected voice note, else the notes inside the selection box),
// fill-in-the-blanks, and the note pop-up's conversions, deletion, move
// and size, and its Cut, Copy and Paste inside the note.  Each needs an
// active document and speaks its name.

#include <cstdint>

namespace app {
class CommandRegistry;
class DocumentFocus;
}

namespace Notes {

class FrameNotes;

// Before a bubble note is added: the highlighter put down and the page
// view brought up to date.  The frame answers.
class NoteCommandFrame {
 public:
  virtual ~NoteCommandFrame() = default;
  virtual void PrepareForCommand() = 0;
};

// The selected voice note (0 or less: none) and its deletion, which Delete
// Note reaches when no note is selected.  The voice notes answer.
class NoteVoiceNotes {
 public:
  virtual ~NoteVoiceNotes() = default;
  virtual int32_t SelectedVoiceNote() = 0;
  virtual void DeleteVoiceNote(int16_t doc, int32_t id) = 0;
};

// What the commands ask of the rest of the program: the active document
// (the document windows), the frame and the voice notes.
struct NoteCommandNeighbours {
  app::DocumentFocus& documents;
  NoteCommandFrame& frame;
  NoteVoiceNotes& voiceNotes;
};

// Adds the procedures; the notes and the neighbours outlive the
// registry's use of them.
void AddNoteCommands(app::CommandRegistry& commands, FrameNotes& notes,
                     const NoteCommandNeighbours& neighbours);

}  // namespace Notes

#endif  // APP_NOTES_NOTECOMMANDS_H
