// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/voicenotecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/frameface/tests/nullmodalneighbours.h"
#include "app/voicenotes/tests/nullvoicenotes.h"

namespace SoundModule {
namespace {

using Cmd = app::CommandId;

// What the commands did, the program's side and the voice notes' in one
// log.
class RecordingVoiceNotes final : public testing::NullFrameVoiceNotes {
 public:
  explicit RecordingVoiceNotes(std::vector<std::string>& log) : log_(log) {}
  void AddVoiceNote(int16_t doc) override { log_.push_back("add in " + std::to_string(doc)); }
  void ShowBookmarks(int16_t doc) override {
    log_.push_back("bookmarks of " + std::to_string(doc));
  }

 private:
  std::vector<std::string>& log_;
};

// One object plays all three neighbours and writes to the same log as the voice notes, so a test
// can check the order of calls across them. A test sets doc and reading to choose what the
// commands find.
class RecordingPorts final : public app::testing::NullDocumentFocus,
                             public testing::NullVoiceNoteCommandFrame,
                             public app::testing::NullReadingStop {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  int16_t ActiveDocTag() override { return doc; }
  void PrepareForCommand() override { log_.push_back("prepare"); }
  bool IsReading() override { return reading; }
  void StopReading() override {
    log_.push_back("stop reading");
    // Cleared so that IsReading answers false from here on, as it would once reading has stopped.
    reading = false;
  }
  int16_t doc = 3;
  bool reading = false;

 private:
  std::vector<std::string>& log_;
};

class VoiceNoteCommandsTest : public app::testing::CommandTest {
 protected:
  // The base class holds log and commands, so they exist before voiceNotes and ports are built on
  // them. ports is passed three times, once for each neighbour.
  VoiceNoteCommandsTest() { AddVoiceNoteCommands(commands, voiceNotes, {ports, ports, ports}); }

  RecordingVoiceNotes voiceNotes{log};
  RecordingPorts ports{log};
};

TEST_F(VoiceNoteCommandsTest, TheCommandsReachTheVoiceNotesOfTheActiveDocument) {
  Run(Cmd::mnuAddSound);
  // The page is prepared before the note is added; a change of order in the command shows up here.
  EXPECT_EQ(log, (std::vector<std::string>{"prepare", "add in 3"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Adding voice note"});
  Clear();
  ports.reading = true;
  Run(Cmd::mnuBookmarks);
  EXPECT_EQ(log, (std::vector<std::string>{"stop reading", "bookmarks of 3"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing bookmark dialog"});
  EXPECT_EQ(commands.Filled().size(), 2u);
}

TEST_F(VoiceNoteCommandsTest, WithoutADocumentNothingIsAddedOrShown) {
  ports.doc = 0;
  Run(Cmd::mnuAddSound);
  EXPECT_TRUE(speech.said.empty());  // not even said
  Run(Cmd::mnuBookmarks);
  EXPECT_TRUE(log.empty());
  // Bookmarks speaks before it looks for a document, so its words are heard here too, while Add
  // Voice Note looks first and stays silent.
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing bookmark dialog"});
}

}  // namespace
}  // namespace SoundModule
