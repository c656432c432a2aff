// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/notecommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"
#include "app/voicenotes/tests/nullvoicenotes.h"

namespace mainframe {
namespace {

// Checks that the note menu's commands turn into the right calls on the active document's notes.
// The fake answers the frame's questions from plain fields that a test sets beforehand, and writes
// each change it is asked for as a line in a log. That log belongs to the fixture and is separate
// from the frame's own call log, so tests can compare it whole. Commands go through the frame's
// dispatcher, which knows them once the fixture has shown the frame and filled them in.
struct FakeNotes final : testing::NullFrameNotes {
  std::vector<std::string>& log;
  bool stickySelected = false, editable = true, rectangle = false;
  // A value of -1 means that no footnote is selected.
  int32_t footnote = -1;
  explicit FakeNotes(std::vector<std::string>& l) : log(l) {}
  int32_t GetNoteIndexNumber(int16_t) override { return 1; }
  int32_t GetNoteWidth(int16_t, int32_t) override { return 600; }
  bool IsStickyNoteAnnotation(int16_t, int32_t) override { return true; }
  bool IsTextNoteAnnotation(int16_t, int32_t) override { return false; }
  void ClearPropsAnn(int16_t) override {}
  void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) override {
    log.push_back("place " + std::to_string(kind) + " in " + std::to_string(doc));
  }
  void CreateFootnote(int16_t, bool bubble) override { log.push_back(bubble ? "bubble" : "footnote"); }
  void CloseFootnote(int16_t) override { log.push_back("close"); }
  int32_t SelectedFootnoteId() override { return footnote; }
  bool IsEditable(int16_t) override { return editable; }
  bool StickyOrTextNoteIsSelected(int16_t) override { return stickySelected; }
  void DeleteSelectedStickyOrTextNote(int16_t) override { log.push_back("delete selected"); }
  void DeleteFootnote(int16_t, int32_t id) override { log.push_back("delete footnote " + std::to_string(id)); }
  // Stands for a box drawn on the page, which makes Delete act on several notes at once when
  // nothing more specific is selected.
  bool ImageOperationInProgress(int16_t) override { return rectangle; }
  void DeleteMultipleNotes(int16_t) override { log.push_back("delete in box"); }
  void AddAnswerNotesToTest(int16_t) override { log.push_back("blanks"); }
  void MakeSelectedNoteManualOrAutoWidth(int16_t, bool manual) override {
    log.push_back(manual ? "fixed" : "auto");
  }
  bool SelectedNoteExecute(int16_t, const std::string& function) override {
    log.push_back("execute " + function);
    return true;
  }
  void MoveResizeSelectedNote(int16_t, bool move) override { log.push_back(move ? "move" : "size"); }
};

class NoteCommandTest : public testing::FrameFixture {
 protected:
  // The notes are attached before the frame is shown, and the commands are filled in afterwards
  // because they need the existing frame. Document 2 is made active last, which is the number the
  // expected lines carry.
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.notes = &notes;
    ShowFrame();
    FillNoteCommands(*frame);
    docs.activeDoc = 2;
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  // Declared ahead of the fake, which holds a reference to it, so the log is built first and
  // destroyed last.
  std::vector<std::string> log;
  FakeNotes notes{log};
};

TEST_F(NoteCommandTest, TheCommandsReachTheNotesOfTheActiveDocument) {
  struct Case {
    const char* id;
    const char* call;
  };
  // The number after "place" is the kind of note asked for, 3 for the sticky command and 2 for the
  // text one, and the last number is the active document. Comparing the whole log also proves that
  // each command makes just one call.
  for (const Case& c : {Case{"mnuStickyNote", "place 3 in 2"}, Case{"mnuRMBStickyText", "place 2 in 2"},
                        Case{"mnuNote", "footnote"}, Case{"mnuRemoveNote", "close"},
                        Case{"mnuMarkupTest", "blanks"}, Case{"mnuAnnPopupFixedWidth", "fixed"},
                        Case{"mnuAnnPopupAutoWidth", "auto"}, Case{"mnuAnnPopupMove", "move"},
                        Case{"mnuAnnPopupSize", "size"}}) {
    log.clear();
    Run(c.id);
    EXPECT_EQ(log, std::vector<std::string>{c.call}) << c.id;
  }
  docs.activeDoc = 0;
  log.clear();
  Run("mnuStickyNote");
  EXPECT_TRUE(log.empty()) << "no document, nothing placed";
}

TEST_F(NoteCommandTest, DeleteTakesTheSelectedNoteThenTheFootnoteThenTheBox) {
  // All three targets are set at once, so each run shows which one wins. The test then takes away
  // the winner: first the selected note, then footnote 4, which leaves the box. The fourth run
  // finds the document not editable and logs nothing, hence three lines for four runs.
  notes.rectangle = true;
  notes.footnote = 4;
  notes.stickySelected = true;
  Run("mnuDeleteNote");
  notes.stickySelected = false;
  Run("mnuDeleteNote");
  notes.footnote = -1;
  Run("mnuDeleteNote");
  notes.editable = false;
  Run("mnuDeleteNote");
  EXPECT_EQ(log, (std::vector<std::string>{"delete selected", "delete footnote 4", "delete in box"}));
}

// With no note or footnote selected, Delete takes the selected voice note
// before the notes in a drawn box.
TEST_F(NoteCommandTest, DeleteTakesTheSelectedVoiceNoteBeforeTheBox) {
  // Writes into the same log as the notes fake, so one comparison covers the order of calls across
  // both. Its -1 means no voice note is selected.
  struct Voice final : SoundModule::testing::NullFrameVoiceNotes {
    std::vector<std::string>& log;
    int32_t selected = -1;
    explicit Voice(std::vector<std::string>& l) : log(l) {}
    int32_t SelectedVoiceNote() override { return selected; }
    void DeleteVoiceNote(int16_t doc, int32_t id) override {
      log.push_back("delete voice note " + std::to_string(id) + " in " + std::to_string(doc));
    }
  } voice{log};
  fakes.neighbours.voiceNotes = &voice;
  // The box stays drawn for both runs, so the second proves that voice note 7 goes ahead of it.
  notes.rectangle = true;
  Run("mnuDeleteNote");  // no voice note selected: the box
  voice.selected = 7;
  Run("mnuDeleteNote");
  EXPECT_EQ(log, (std::vector<std::string>{"delete in box", "delete voice note 7 in 2"}));
}

TEST_F(NoteCommandTest, CutCopyAndPasteNeedASelectedNote) {
  // With nothing selected the command shows a message and must not reach the notes at all.
  Run("mnuAnnPopupCopy");
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Select a Sticky or Text Note first!");
  EXPECT_TRUE(log.empty());
  // Once a note is selected, the commands are passed on under the function names Cut and Paste.
  notes.stickySelected = true;
  Run("mnuAnnPopupCut");
  Run("mnuAnnPopupPaste");
  EXPECT_EQ(log, (std::vector<std::string>{"execute Cut", "execute Paste"}));
}

}  // namespace
}  // namespace mainframe
