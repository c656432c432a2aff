// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/notecommands.h"

#include <functional>
#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "app/voicenotes/framevoicenotes.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

// Binds the note commands to handlers that look up the active document at each run and pass its
// tag to the notes. The plain ones go through FillOn, which speaks before it looks for the notes;
// Cut, Copy and Paste go through FillInNote, which wants a selected note before it speaks.
// Commands with cases of their own are filled in directly. The handlers hold the neighbours by
// reference, so these must outlive every run of a command.
void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// A command on the active document's notes: nothing without a document
// or without the notes.
void FillOn(CommandDispatcher& d, FrameNeighbours& n, Cmd target, const char* spoken,
            std::function<void(FrameNotes&, int16_t)> body) {
  // The closure copies the pointer in spoken, not its text, so callers must pass a string that
  // lives as long as the handler, such as a literal.
  d.Fill(target, [&n, spoken, body](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0) return;
    if (spoken) Speak(spoken);
    if (n.notes) body(*n.notes, doc);
  });
}

// Cut, Copy or Paste inside the selected note.
void FillInNote(CommandDispatcher& d, FrameNeighbours& n, Cmd target, const std::string& name,
                const char* spoken) {
  d.Fill(target, [&n, name, spoken](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0 || !n.notes) return;
    // Without a selected note the user gets the box alone; the command's name is spoken only when
    // the note is about to receive it.
    if (!n.notes->StickyOrTextNoteIsSelected(doc)) {
      varModule::ZNDLBox("Select a Sticky or Text Note first!", nullptr, 0, 64);
      return;
    }
    Speak(spoken);
    n.notes->SelectedNoteExecute(doc, name);
  });
}

}  // namespace

void FillNoteCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  FillOn(d, n, Cmd::mnuNote, "Creating footnote",
         [](FrameNotes& notes, int16_t doc) { notes.CreateFootnote(doc, false); });
  // The window's bubble-note road edits a selected bubble note and adds
  // one otherwise; only the adding prepares the page.
  d.Fill(Cmd::mnuTeacherNote, [&frame, &n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0) return;
    // Without the notes this test fails, so the adding branch prepares the page and speaks, and
    // the call at the end is skipped.
    if (n.notes && n.notes->SelectedFootnoteIsBubbleNote(doc)) {
      Speak("Editing bubble note");
    } else {
      frame.PrepareForCommand();
      Speak("Adding bubble note");
    }
    // Both branches end here; true asks for a bubble note where mnuNote passes false.
    if (n.notes) n.notes->CreateFootnote(doc, true);
  });
  // The last argument picks the kind of note: 3 for a sticky note here, 2 for a text note in the
  // next command.
  FillOn(d, n, Cmd::mnuStickyNote, "Creating sticky note",
         [](FrameNotes& notes, int16_t doc) { notes.CreateStickyOrTextOrVoiceNote(doc, 3); });
  FillOn(d, n, Cmd::mnuTransNote, "Creating text note",
         [](FrameNotes& notes, int16_t doc) { notes.CreateStickyOrTextOrVoiceNote(doc, 2); });
  FillOn(d, n, Cmd::mnuRemoveNote, "Closing footnote",
         [](FrameNotes& notes, int16_t doc) { notes.CloseFootnote(doc); });
  FillOn(d, n, Cmd::mnuMarkupTest, "Finding fields to fill out",
         [](FrameNotes& notes, int16_t doc) { notes.AddAnswerNotesToTest(doc); });
  d.Fill(Cmd::mnuDeleteNote, [&n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // A document that may not be edited ends the command before anything is spoken or deleted.
    if (doc <= 0 || !n.notes || !n.notes->IsEditable(doc)) return;
    FrameNotes& notes = *n.notes;
    // The order decides what goes when several things are selected: only the first case that holds
    // runs. With a sticky note and footnote 7 both selected, the sticky note is deleted and the
    // footnote stays.
    if (notes.StickyOrTextNoteIsSelected(doc)) {
      Speak("Deleting note");
      notes.DeleteSelectedStickyOrTextNote(doc);
    } else if (const int32_t id = notes.SelectedFootnoteId(); id > 0) {
      Speak("Deleting footnote");
      notes.DeleteFootnote(doc, id);
    } else if (n.voiceNotes && n.voiceNotes->SelectedVoiceNote() > 0) {
      Speak("Deleting voice note");
      n.voiceNotes->DeleteVoiceNote(doc, n.voiceNotes->SelectedVoiceNote());
    } else if (notes.ImageOperationInProgress(doc)) {
      // This last case speaks nothing here, unlike the three before it.
      notes.DeleteMultipleNotes(doc);
    }
  });
  FillOn(d, n, Cmd::mnuAnnPopupSticky, "Selected note is a sticky note",
         [](FrameNotes& notes, int16_t doc) { notes.MakeSelectedNoteSticky(doc); });
  FillOn(d, n, Cmd::mnuAnnPopupText, "Selected note is a text note",
         [](FrameNotes& notes, int16_t doc) { notes.MakeSelectedNoteText(doc); });
  FillOn(
      d, n, Cmd::mnuAnnPopupFixedWidth, "Selected note is a manual width note",
      [](FrameNotes& notes, int16_t doc) { notes.MakeSelectedNoteManualOrAutoWidth(doc, true); });
  FillOn(
      d, n, Cmd::mnuAnnPopupAutoWidth, "Selected note is an auto width note",
      [](FrameNotes& notes, int16_t doc) { notes.MakeSelectedNoteManualOrAutoWidth(doc, false); });
  d.Fill(Cmd::mnuAnnPopupDelete, [&n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // Missing notes do not stop the command here: it still speaks, and the next test skips the
    // deletion.
    if (doc <= 0 || (n.notes && !n.notes->IsEditable(doc))) return;
    Speak("Deleting selected note");
    if (n.notes && n.notes->StickyOrTextNoteIsSelected(doc))
      n.notes->DeleteSelectedStickyOrTextNote(doc);
  });
  d.Fill(Cmd::mnuAnnPopupMove, [&n](const CommandCall& call) {
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc <= 0 || !n.notes) return;
    // The call's number becomes a flag: 0 arrives as false, any other number as true.
    n.notes->MoveResizeSelectedNote(doc, call.number != 0);
  });
  // The third argument is the command name handed to the note, the fourth only what is spoken.
  FillInNote(d, n, Cmd::mnuAnnPopupCut, "Cut", "Cutting selected text");
  FillInNote(d, n, Cmd::mnuAnnPopupCopy, "Copy", "Copying selected text");
  FillInNote(d, n, Cmd::mnuAnnPopupPaste, "Paste", "Pasting selected text");
}

}  // namespace mainframe
