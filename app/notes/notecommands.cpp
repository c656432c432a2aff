// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/notecommands.h"

#include <functional>
#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modalneighbours.h"
#include "app/notes/notesface.h"

namespace Notes {
namespace {

using Cmd = app::CommandId;

// Fills the command registry with the handlers for the note commands. Each handler first asks for
// the active document's tag and ends at once on 0 or less. Commands that only speak and forward
// are registered through AddOn, the three clipboard ones through AddInNote, which also wants a
// selected note. Those that branch on the selection or on the call's number are registered
// directly. Where a handler both speaks and acts on the notes, the speech comes first.
void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

// Lives only while AddNoteCommands runs. The handlers capture what the members refer to, not this
// object, so they stay usable after it is gone.
class NoteCommands {
 public:
  NoteCommands(app::CommandRegistry& commands, FrameNotes& notes, const NoteCommandNeighbours& n)
      : commands_(commands), notes_(notes), n_(n) {}

  // A command on the active document's notes: nothing without a document.
  void AddOn(Cmd id, const char* spoken, std::function<void(FrameNotes&, int16_t)> body) {
    // Copying n copies its three references, not the neighbours, so the handler does not depend on
    // the caller's struct. spoken is kept as a bare pointer: pass text that lives as long as the
    // handler, such as a literal.
    commands_.Add(id, [&notes = notes_, n = n_, &feedback = commands_.Speech(), spoken,
                       body](const app::CommandCall&) {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc <= 0) return;
      Speak(feedback, spoken);
      body(notes, doc);
    });
  }

  // Cut, Copy or Paste inside the selected note.
  void AddInNote(Cmd id, const std::string& name, const char* spoken) {
    commands_.Add(id, [&notes = notes_, n = n_, &feedback = commands_.Speech(),
                       &dialogs = commands_.Dialogs(), name, spoken](const app::CommandCall&) {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc <= 0) return;
      // Tested before speaking, so a refused command shows the box and does not announce a cut or
      // paste that will not happen.
      if (!notes.StickyOrTextNoteIsSelected(doc)) {
        dialogs.ZNDLBox("Select a Sticky or Text Note first!", nullptr, 0, 64);
        return;
      }
      Speak(feedback, spoken);
      // The returned flag is dropped; the selection was already tested above.
      notes.SelectedNoteExecute(doc, name);
    });
  }

 private:
  app::CommandRegistry& commands_;
  FrameNotes& notes_;
  NoteCommandNeighbours n_;
};

}  // namespace

void AddNoteCommands(app::CommandRegistry& commands, FrameNotes& notes,
                     const NoteCommandNeighbours& neighbours) {
  app::SpeechPorts& feedback = commands.Speech();
  NoteCommands add(commands, notes, neighbours);
  add.AddOn(Cmd::mnuNote, "Creating footnote",
            [](FrameNotes& n, int16_t doc) { n.CreateFootnote(doc, false); });
  // The window's bubble-note road edits a selected bubble note and adds
  // one otherwise; only the adding prepares the page.
  commands.Add(Cmd::mnuTeacherNote, [&notes, n = neighbours, &feedback](const app::CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0) return;
    // Both branches end in the same CreateFootnote call with bubble set; the test settles only the
    // spoken words and whether the page is prepared.
    if (notes.SelectedFootnoteIsBubbleNote(doc)) {
      Speak(feedback, "Editing bubble note");
    } else {
      // Must come before CreateFootnote, so that the note is placed on an up-to-date page.
      n.frame.PrepareForCommand();
      Speak(feedback, "Adding bubble note");
    }
    notes.CreateFootnote(doc, true);
  });
  add.AddOn(Cmd::mnuStickyNote, "Creating sticky note",
            [](FrameNotes& n, int16_t doc) { n.CreateStickyOrTextOrVoiceNote(doc, 3); });
  add.AddOn(Cmd::mnuTransNote, "Creating text note",
            [](FrameNotes& n, int16_t doc) { n.CreateStickyOrTextOrVoiceNote(doc, 2); });
  add.AddOn(Cmd::mnuRemoveNote, "Closing footnote",
            [](FrameNotes& n, int16_t doc) { n.CloseFootnote(doc); });
  add.AddOn(Cmd::mnuMarkupTest, "Finding fields to fill out",
            [](FrameNotes& n, int16_t doc) { n.AddAnswerNotesToTest(doc); });
  commands.Add(Cmd::mnuDeleteNote, [&notes, n = neighbours, &feedback](const app::CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // The tag is tested first, so IsEditable is not asked about a missing document.
    if (doc <= 0 || !notes.IsEditable(doc)) return;
    // The first match wins and one run deletes through one branch only. With a sticky note and
    // footnote 4 both selected, the sticky note goes and footnote 4 waits for another run.
    if (notes.StickyOrTextNoteIsSelected(doc)) {
      Speak(feedback, "Deleting note");
      notes.DeleteSelectedStickyOrTextNote(doc);
    } else if (const int32_t id = notes.SelectedFootnoteId(); id > 0) {
      Speak(feedback, "Deleting footnote");
      notes.DeleteFootnote(doc, id);
    } else if (const int32_t voice = n.voiceNotes.SelectedVoiceNote(); voice > 0) {
      Speak(feedback, "Deleting voice note");
      n.voiceNotes.DeleteVoiceNote(doc, voice);
    } else if (notes.ImageOperationInProgress(doc)) {
      // The only deleting branch without speech. When no branch matches, the command ends
      // silently.
      notes.DeleteMultipleNotes(doc);
    }
  });
  add.AddOn(Cmd::mnuAnnPopupSticky, "Selected note is a sticky note",
            [](FrameNotes& n, int16_t doc) { n.MakeSelectedNoteSticky(doc); });
  add.AddOn(Cmd::mnuAnnPopupText, "Selected note is a text note",
            [](FrameNotes& n, int16_t doc) { n.MakeSelectedNoteText(doc); });
  add.AddOn(Cmd::mnuAnnPopupFixedWidth, "Selected note is a manual width note",
            [](FrameNotes& n, int16_t doc) { n.MakeSelectedNoteManualOrAutoWidth(doc, true); });
  add.AddOn(Cmd::mnuAnnPopupAutoWidth, "Selected note is an auto width note",
            [](FrameNotes& n, int16_t doc) { n.MakeSelectedNoteManualOrAutoWidth(doc, false); });
  commands.Add(Cmd::mnuAnnPopupDelete, [&notes, n = neighbours, &feedback](const app::CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0 || !notes.IsEditable(doc)) return;
    Speak(feedback, "Deleting selected note");
    // Narrower than Delete Note: there is no falling through to footnotes, voice notes or the
    // selection box.
    if (notes.StickyOrTextNoteIsSelected(doc)) notes.DeleteSelectedStickyOrTextNote(doc);
  });
  // The row's number: 1 the move, 0 the size.
  commands.Add(Cmd::mnuAnnPopupMove, [&notes, n = neighbours](const app::CommandCall& call) {
    const int16_t doc = n.documents.ActiveDocTag();
    // Any number other than 0 counts as the move. Nothing is spoken for either.
    if (doc > 0) notes.MoveResizeSelectedNote(doc, call.number != 0);
  });
  // The second argument is the function name handed to the note; the third is only spoken.
  add.AddInNote(Cmd::mnuAnnPopupCut, "Cut", "Cutting selected text");
  add.AddInNote(Cmd::mnuAnnPopupCopy, "Copy", "Copying selected text");
  add.AddInNote(Cmd::mnuAnnPopupPaste, "Paste", "Pasting selected text");
}

}  // namespace Notes
