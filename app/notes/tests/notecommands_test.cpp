// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/notecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/notes/tests/nullnotes.h"
#include "platform/forms/dialogscript.h"

namespace Notes {
namespace {

using Cmd = app::CommandId;

// Runs the note commands against recording doubles and checks what reaches the notes and what is
// spoken. RecordingNotes and RecordingPorts write the calls that act into one shared log, so its
// order shows the order of calls across both. Calls that only ask are answered from public fields,
// which a test sets before it runs a command. The fixture registers the commands once per test,
// and spoken words are checked apart from the log.
class RecordingNotes final : public testing::NullFrameNotes {
 public:
  explicit RecordingNotes(std::vector<std::string>& log) : log_(log) {}
  void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) override {
    log_.push_back("place " + std::to_string(kind) + " in " + std::to_string(doc));
  }
  void CreateFootnote(int16_t doc, bool bubble) override {
    log_.push_back((bubble ? "bubble in " : "footnote in ") + std::to_string(doc));
  }
  void CloseFootnote(int16_t) override { log_.push_back("close"); }
  int32_t SelectedFootnoteId() override { return footnote; }
  bool SelectedFootnoteIsBubbleNote(int16_t) override { return bubbleSelected; }
  bool IsEditable(int16_t) override { return editable; }
  bool StickyOrTextNoteIsSelected(int16_t) override { return stickySelected; }
  void DeleteSelectedStickyOrTextNote(int16_t) override { log_.push_back("delete selected"); }
  void DeleteFootnote(int16_t, int32_t id) override {
    log_.push_back("delete footnote " + std::to_string(id));
  }
  bool ImageOperationInProgress(int16_t) override { return rectangle; }
  void DeleteMultipleNotes(int16_t) override { log_.push_back("delete in box"); }
  void AddAnswerNotesToTest(int16_t) override { log_.push_back("blanks"); }
  void MakeSelectedNoteSticky(int16_t) override { log_.push_back("sticky"); }
  void MakeSelectedNoteText(int16_t) override { log_.push_back("text"); }
  void MakeSelectedNoteManualOrAutoWidth(int16_t, bool manual) override {
    log_.push_back(manual ? "fixed" : "auto");
  }
  bool SelectedNoteExecute(int16_t, const std::string& function) override {
    log_.push_back("execute " + function);
    // The command handler does not look at this result.
    return true;
  }
  void MoveResizeSelectedNote(int16_t, bool move) override {
    log_.push_back(move ? "move" : "size");
  }
  // The defaults describe an editable window with nothing selected, so a test sets only what it
  // needs.
  bool stickySelected = false, editable = true, rectangle = false, bubbleSelected = false;
  int32_t footnote = -1;

 private:
  // A reference to the fixture's log, which therefore has to outlive this object.
  std::vector<std::string>& log_;
};

// One object plays all three neighbours: the active document, the frame and the voice notes.
// Because it writes to the same log as the notes, a test can see that the page is prepared before
// the bubble note is created.
class RecordingPorts final : public app::testing::NullDocumentFocus,
                             public testing::NullNoteCommandFrame,
                             public testing::NullNoteVoiceNotes {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  int16_t ActiveDocTag() override { return doc; }
  void PrepareForCommand() override { log_.push_back("prepare"); }
  int32_t SelectedVoiceNote() override { return voiceNote; }
  void DeleteVoiceNote(int16_t d, int32_t id) override {
    log_.push_back("delete voice note " + std::to_string(id) + " in " + std::to_string(d));
  }
  // A positive tag, so a document is active unless a test sets 0.
  int16_t doc = 2;
  int32_t voiceNote = -1;

 private:
  std::vector<std::string>& log_;
};

class NoteCommandsTest : public app::testing::CommandTest {
 protected:
  // The body runs after notes and ports are built, so the handlers get references to live objects.
  // The braced neighbours are a temporary; the handlers keep their own copy of its references.
  NoteCommandsTest() { AddNoteCommands(commands, notes, {ports, ports, ports}); }

  zt::forms::DialogScript script;
  // log belongs to the base class, so it already exists when the members are built.
  RecordingNotes notes{log};
  RecordingPorts ports{log};
};

TEST_F(NoteCommandsTest, TheCommandsReachTheNotesOfTheActiveDocument) {
  // A null said means that the command must stay silent, as the move and size do.
  const struct Case {
    Cmd id;
    int32_t number;
    const char* call;
    const char* said;
  } cases[] = {
      {Cmd::mnuStickyNote, 0, "place 3 in 2", "Creating sticky note"},
      {Cmd::mnuTransNote, 0, "place 2 in 2", "Creating text note"},
      {Cmd::mnuNote, 0, "footnote in 2", "Creating footnote"},
      {Cmd::mnuRemoveNote, 0, "close", "Closing footnote"},
      {Cmd::mnuMarkupTest, 0, "blanks", "Finding fields to fill out"},
      {Cmd::mnuAnnPopupSticky, 0, "sticky", "Selected note is a sticky note"},
      {Cmd::mnuAnnPopupText, 0, "text", "Selected note is a text note"},
      {Cmd::mnuAnnPopupFixedWidth, 0, "fixed", "Selected note is a manual width note"},
      {Cmd::mnuAnnPopupAutoWidth, 0, "auto", "Selected note is an auto width note"},
      // The row's number chooses the move or the size.
      {Cmd::mnuAnnPopupMove, 1, "move", nullptr},
      {Cmd::mnuAnnPopupMove, 0, "size", nullptr},
  };
  for (const Case& c : cases) {
    // Without this the calls and words of the previous case would still be there, and the exact
    // comparisons below would fail.
    Clear();
    Run(c.id, c.number);
    // Comparing the whole log also shows that no second call was made.
    EXPECT_EQ(log, std::vector<std::string>{c.call}) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{})
        << app::CommandName(c.id);
  }
  // No document: nothing placed, nothing said.
  Clear();
  ports.doc = 0;
  // The same commands again, now with tag 0. The two that follow are not in the table because
  // their result depends on the selection.
  for (const Case& c : cases) Run(c.id, c.number);
  Run(Cmd::mnuTeacherNote);
  Run(Cmd::mnuDeleteNote);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_TRUE(speech.said.empty());
}

// Adding a bubble note prepares the page first; editing the selected one
// does not.
TEST_F(NoteCommandsTest, ABubbleNoteIsAddedOnAPreparedPageOrEdited) {
  Run(Cmd::mnuTeacherNote);
  // The order in the log is part of the check: the page is prepared first.
  EXPECT_EQ(log, (std::vector<std::string>{"prepare", "bubble in 2"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Adding bubble note"});
  Clear();
  notes.bubbleSelected = true;
  Run(Cmd::mnuTeacherNote);
  // The call to the notes is the same as for adding; only "prepare" is gone.
  EXPECT_EQ(log, std::vector<std::string>{"bubble in 2"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Editing bubble note"});
}

TEST_F(NoteCommandsTest, DeleteTakesTheNoteThenTheFootnoteThenTheVoiceNoteThenTheBox) {
  // All four targets are set at once, and each following step takes away the one just used, so
  // every run shows the next in line.
  notes.rectangle = true;
  notes.footnote = 4;
  notes.stickySelected = true;
  ports.voiceNote = 7;
  Run(Cmd::mnuDeleteNote);
  notes.stickySelected = false;
  Run(Cmd::mnuDeleteNote);
  notes.footnote = -1;
  Run(Cmd::mnuDeleteNote);
  ports.voiceNote = -1;
  Run(Cmd::mnuDeleteNote);
  // The box is still drawn here, so only the editable test can stop Delete Note. The pop-up's
  // deletion is stopped by the same test, before it speaks.
  notes.editable = false;
  Run(Cmd::mnuDeleteNote);
  Run(Cmd::mnuAnnPopupDelete);
  EXPECT_EQ(log, (std::vector<std::string>{"delete selected", "delete footnote 4",
                                           "delete voice note 7 in 2", "delete in box"}));
  // Three phrases for four deletions, since the notes in the box are deleted without speech.
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Deleting note", "Deleting footnote",
                                                   "Deleting voice note"}));
}

TEST_F(NoteCommandsTest, ThePopupsDeleteTakesOnlyASelectedNote) {
  // Nothing is selected yet: the phrase is spoken but no deletion reaches the notes.
  Run(Cmd::mnuAnnPopupDelete);
  notes.stickySelected = true;
  Run(Cmd::mnuAnnPopupDelete);
  EXPECT_EQ(log, std::vector<std::string>{"delete selected"});
  // Two phrases against one logged deletion, one phrase for each run.
  EXPECT_EQ(speech.said,
            (std::vector<std::string>{"Deleting selected note", "Deleting selected note"}));
}

TEST_F(NoteCommandsTest, CutCopyAndPasteNeedASelectedNote) {
  // Run without a selection, so the message box appears and the note is not reached.
  Run(Cmd::mnuAnnPopupCopy);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Select a Sticky or Text Note first!");
  EXPECT_TRUE(log.empty());
  notes.stickySelected = true;
  Run(Cmd::mnuAnnPopupCut);
  Run(Cmd::mnuAnnPopupPaste);
  EXPECT_EQ(log, (std::vector<std::string>{"execute Cut", "execute Paste"}));
  // Copy adds no phrase: its run was refused before the speech.
  EXPECT_EQ(speech.said,
            (std::vector<std::string>{"Cutting selected text", "Pasting selected text"}));
}

}  // namespace
}  // namespace Notes
