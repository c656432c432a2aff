// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/audiocommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/reading/audioexport/tests/nullaudiocommands.h"
#include "platform/forms/dialogscript.h"

namespace audioexport {
namespace {

using Cmd = app::CommandId;

// The windows opened and what was asked of the program, in one log.
class RecordingAudio final : public testing::NullFrameAudio {
 public:
  explicit RecordingAudio(std::vector<std::string>& log) : log_(log) {}
  void CreateMP3File() override { log_.push_back("MP3Module.CreateMP3File"); }
  void ShowAudioSpoolerMonitor() override { log_.push_back("MP3Module.ShowAudioSpoolerMonitor"); }
  void EditPronunciation() override { log_.push_back("frmPronounceNew"); }
  void EditCorrections() override { log_.push_back("frmCorrections"); }

 private:
  // A reference to the fixture's log, which RecordingPorts also writes, so one vector shows the
  // order of calls across both fakes.
  std::vector<std::string>& log_;
};

// The open documents and reading, as the commands ask them.
class RecordingPorts final : public testing::NullAudioCommandDocuments,
                             public testing::NullAudioCommandReading {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  int16_t ActiveDocTag() override { return doc; }
  bool CopyProtected(int16_t) override { return copyProtected; }
  void ForceCloseStickyOrTextNoteEdit(int16_t d) override {
    log_.push_back("frmChildDoc.ForceCloseStickyOrTextNoteEdit " + std::to_string(d));
  }
  void StopReadingIfActive() override { log_.push_back("Reading.StopReadingIfActive"); }
  // 0 stands for no active document.
  int16_t doc = 0;
  bool copyProtected = false;

 private:
  std::vector<std::string>& log_;
};

// Runs the audio commands against recording fakes; the comparison with log checks which calls were
// made and in what order.
class AudioCommandsTest : public app::testing::CommandTest {
 protected:
  // ports is passed twice because it implements both the document and the reading interface. The
  // body runs after the members are built, so the commands receive finished objects.
  AudioCommandsTest() { AddAudioCommands(commands, audio, ports, ports); }

  zt::forms::DialogScript script;
  RecordingAudio audio{log};
  RecordingPorts ports{log};
};

TEST_F(AudioCommandsTest, TheCommandsOpenTheirWindows) {
  // Edit Pronunciation closes an open note edit first, but with doc 0 there is none to close and
  // that call is missing. Edit Corrections makes no such call even with doc 3.
  const struct Case {
    Cmd id;
    int16_t doc;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuCreateMP3, 2, {"MP3Module.CreateMP3File"}, {"Create audio file dialog"}},
      // The export tells there is nothing to export without a document.
      {Cmd::mnuCreateMP3, 0, {"MP3Module.CreateMP3File"}, {"Create audio file dialog"}},
      {Cmd::mnuAudioMonitor, 0, {"MP3Module.ShowAudioSpoolerMonitor"}, {"Audio file monitor"}},
      {Cmd::mnuEditPronounce,
       3,
       {"frmChildDoc.ForceCloseStickyOrTextNoteEdit 3", "Reading.StopReadingIfActive",
        "frmPronounceNew"},
       {}},
      {Cmd::mnuEditPronounce, 0, {"Reading.StopReadingIfActive", "frmPronounceNew"}, {}},
      {Cmd::mnuEditCorrections, 3, {"Reading.StopReadingIfActive", "frmCorrections"}, {}},
  };
  for (const Case& c : cases) {
    ports.doc = c.doc;
    // Drops what the previous row logged and spoke; otherwise the exact comparisons below would
    // see both rows.
    Clear();
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
  }
  // Checked once after the loop, so it covers the message boxes of the whole table.
  EXPECT_TRUE(script.Messages().empty());
  // An exact list in alphabetical order: a command added to AddAudioCommands has to be added here
  // too.
  EXPECT_EQ(FilledNames(), (std::vector<std::string>{"mnuAudioMonitor", "mnuCreateMP3",
                                                     "mnuEditCorrections", "mnuEditPronounce"}));
}

TEST_F(AudioCommandsTest, ACopyProtectedDocumentMakesNoAudioFile) {
  ports.doc = 2;
  ports.copyProtected = true;
  Run(Cmd::mnuCreateMP3);
  // The empty log shows that the command itself refuses, before the module is called.
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("This file has been copy protected."),
            std::string::npos);
}

}  // namespace
}  // namespace audioexport
