// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/formatcommands.h"

#include <gtest/gtest.h>

#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

using testing::SpeechRecorder;

// Sends menu commands through the frame's dispatcher and compares two records, what ran and what
// was spoken, with a table. The fixture turns speech on and empties ran only after the frame is
// shown, so entries from showing it do not count. TearDown turns speech off again, because the
// flag is global and outlives the fixture.
class FormatCommandsTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.formats = &fakes.formats;
    ShowFrame();
    app::SpeakButtonsOn = true;
    ran.clear();
  }
  void TearDown() override {
    app::SpeakButtonsOn = false;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  SpeechRecorder speech;
};

TEST_F(FormatCommandsTest, CommandsSpeakAndOpenTheirWindows) {
  docs.activeDoc = 1;
  struct Case {
    const char* id;
    const char* ran;
    const char* said;
  } cases[] = {
      {"mnuNewTextFile", "NewTextFile", "Creating new text file"},
      {"mnuNewImageFile", "NewImageFile shown", "Creating new image file"},
      {"mnuOpenWithWord", "OpenWithEditor 1", "Opening file with LibreOffice Writer"},
      {"mnuOpenWithWordPad", "OpenWithEditor 0", "Opening file with the text editor"},
      {"mnuGoToPage", "frmGoToPage", "Going to page"},
      {"mnuSetNumber", "frmSetPageNumber", "Setting Page Number"},
      {"mnuInsertExistingPage", "frmInsertPage", "Showing move existing page dialog"},
      {"mnuTipOfTheDay", "ShowTipOfTheDay 1", "Showing next tip of the day"},
      {"mnuTipOfTheDayPrev", "ShowTipOfTheDay -1", "Showing previous tip of the day"},
      {"mnuOpenFromLibrary", "OpenFromLibrary", "Open from library dialog"},
      {"mnuSaveToLibrary", "SaveToLibrary", "Save to library dialog"},
      {"mnuConfigureLibrary", "frmUniversalLibrary", "Configure library dialog"},
      {"mnuImportFile", "frmImport", "Showing import file dialog"},
      {"mnuExportFile", "frmExport", "Showing export file dialog"},
  };
  for (const Case& c : cases) {
    // Both records are compared as whole one-entry lists, so anything left from the row before, or
    // a second entry from this one, would fail the row.
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, (std::vector<std::string>{c.ran})) << c.id;
    EXPECT_EQ(speech.said, (std::vector<std::string>{c.said})) << c.id;
  }
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(FormatCommandsTest, ExportNeedsADocumentThatMayBeCopied) {
  // No document is active for this first run; the second has one, but it is copy protected.
  // Neither may run or speak anything, so a single check at the end covers both.
  Run("mnuExportFile");
  docs.activeDoc = 1;
  docs.copyProtected = true;
  Run("mnuExportFile");
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(speech.said.empty());
}

}  // namespace
}  // namespace mainframe
