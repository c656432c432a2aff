// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/audiocommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// Runs the audio commands through the frame's dispatcher against a fake audio neighbour that
// writes to the shared log, so a test can compare the calls and their order.
class AudioCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The fake is in place before the frame is shown and the commands are filled in. The log is
    // cleared last, so entries from the set-up do not count.
    fakes.neighbours.audio = &audio;
    ShowFrame();
    FillAudioCommands(*frame);
    ran.clear();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  testing::FakeAudio audio{fakes.log};
};

TEST_F(AudioCommandTest, TheCommandsOpenTheirWindows) {
  struct Case {
    const char* id;
    int16_t doc;
    std::vector<std::string> ran;
  } cases[] = {
      {"mnuCreateMP3", 2, {"MP3Module.CreateMP3File"}},
      {"mnuCreateMP3", 0, {"MP3Module.CreateMP3File"}},  // which tells nothing without one
      {"mnuAudioMonitor", 0, {"MP3Module.ShowAudioSpoolerMonitor"}},
      {"mnuEditPronounce", 3,
       {"frmChildDoc.ForceCloseStickyOrTextNoteEdit 3", "Reading.StopReadingIfActive", "frmPronounceNew"}},
      {"mnuEditPronounce", 0, {"Reading.StopReadingIfActive", "frmPronounceNew"}},
      {"mnuEditCorrections", 3, {"Reading.StopReadingIfActive", "frmCorrections"}},
  };
  for (const Case& c : cases) {
    docs.activeDoc = c.doc;
    ran.clear();
    Run(c.id);
    std::vector<std::string> opened;
    // The "stop reading" entry is left out of the comparison; the order of the other calls still
    // counts. With document 3 the pronunciation command first closes an open note edit, and with
    // document 0 that step is absent.
    for (const std::string& line : ran)
      if (line != "stop reading") opened.push_back(line);
    EXPECT_EQ(opened, c.ran) << c.id;
  }
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(AudioCommandTest, ACopyProtectedDocumentMakesNoAudioFile) {
  docs.activeDoc = 2;
  docs.copyProtected = true;
  Run("mnuCreateMP3");
  // The log may hold a stop of reading but no CreateMP3File call, and exactly one message box
  // gives the reason.
  EXPECT_TRUE(ran.empty() || ran == std::vector<std::string>{"stop reading"});
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("This file has been copy protected."), std::string::npos);
}

}  // namespace
}  // namespace mainframe
