// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/voicenotecommands.h"

#include <gtest/gtest.h>

#include "app/frame/notecommands.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"

namespace mainframe {
namespace {

// Checks that the sound, bookmark and delete commands reach the voice notes with the number of the
// active document. Recording fakes stand behind the frame, and both the voice note and the general
// note commands are filled in. Each call is logged with its document, so "delete 7 in 3" means
// note 7 of document 3.
struct FakeVoiceNotes final : testing::NullFrameVoiceNotes {
  std::vector<std::string> log;
  // A value of -1 means that no voice note is selected, and the delete command must then do
  // nothing.
  int32_t selected = -1;
  void AddVoiceNote(int16_t doc) override { log.push_back("add in " + std::to_string(doc)); }
  void ShowBookmarks(int16_t doc) override { log.push_back("bookmarks of " + std::to_string(doc)); }
  int32_t SelectedVoiceNote() override { return selected; }
  void DeleteVoiceNote(int16_t doc, int32_t id) override {
    log.push_back("delete " + std::to_string(id) + " in " + std::to_string(doc));
  }
};

// Reports no sticky or text note, which leaves the selected voice note as the only thing for the
// delete command to take.
struct NoNotes final : testing::NullFrameNotes {
  int32_t GetNoteIndexNumber(int16_t) override { return 0; }
  int32_t GetNoteWidth(int16_t, int32_t) override { return 0; }
  bool IsStickyNoteAnnotation(int16_t, int32_t) override { return false; }
  bool IsTextNoteAnnotation(int16_t, int32_t) override { return false; }
  void ClearPropsAnn(int16_t) override {}
  bool IsEditable(int16_t) override { return true; }
};

class VoiceNoteCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.voiceNotes = &voice;
    fakes.neighbours.notes = &notes;
    ShowFrame();
    FillVoiceNoteCommands(*frame);
    FillNoteCommands(*frame);
    // Any number but 0 would serve, as long as the expected log lines carry the same one.
    docs.activeDoc = 3;
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  FakeVoiceNotes voice;
  NoNotes notes;
};

TEST_F(VoiceNoteCommandTest, TheCommandsReachTheVoiceNotesOfTheActiveDocument) {
  Run("mnuAddSound");
  Run("mnuRMBSound");
  Run("mnuBookmarks");
  frame->Dispatcher().HandleToolbarButton("tlbBookmarks");
  EXPECT_EQ(voice.log, (std::vector<std::string>{"add in 3", "add in 3", "bookmarks of 3", "bookmarks of 3"}));
  // With 0 there is no active document, and neither adding nor listing may reach the voice notes.
  docs.activeDoc = 0;
  voice.log.clear();
  Run("mnuAddSound");
  Run("mnuBookmarks");
  EXPECT_TRUE(voice.log.empty());
}

TEST_F(VoiceNoteCommandTest, DeleteTakesTheSelectedVoiceNote) {
  Run("mnuDeleteNote");
  EXPECT_TRUE(voice.log.empty());
  voice.selected = 7;
  Run("mnuDeleteNote");
  EXPECT_EQ(voice.log, std::vector<std::string>{"delete 7 in 3"});
}

}  // namespace
}  // namespace mainframe
