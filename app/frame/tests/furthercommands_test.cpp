// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/furthercommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/frame/keylayer.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"

namespace mainframe {
namespace {

// Sends menu commands through the frame's dispatcher and checks their effect on a fake view, the
// recorded speech and the log of calls in ran. SetUp shows the frame before a test starts, and Run
// stands for the user choosing a menu item by its id.
class FurtherCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    app::SpeakButtonsOn = true;
    // Cleared after ShowFrame, so that calls logged while the frame was being shown are not
    // counted in a test.
    ran.clear();
  }
  void TearDown() override {
    app::SpeakButtonsOn = false;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  std::vector<std::string> Scanning() const {
    std::vector<std::string> out;
    for (const std::string& line : ran)
      if (line.rfind("OCR.", 0) == 0 || line.rfind("captureModule.", 0) == 0) out.push_back(line);
    return out;
  }
  testing::SpeechRecorder speech;
};

TEST_F(FurtherCommandTest, TheImageSelectorTogglesOnAShownPage) {
  struct Keys : testing::NullFrameKeys {
    // Reported as on throughout, so each toggle that takes effect has a highlighter to cancel.
    bool HighlighterOn() override { return true; }
    void CancelHighlighter(int16_t doc) override { cancelled.push_back(doc); }
    std::vector<int16_t> cancelled;
  } keys;
  // Points at a local object, so it is reset at the end of the test, before TearDown runs with
  // that object already gone.
  fakes.neighbours.keys = &keys;
  testing::FakeView& view = fakes.view;
  Run("mnuImageSelector");  // no window
  docs.activeDoc = 2;
  Run("mnuImageSelector");  // a text page
  EXPECT_TRUE(speech.said.empty());
  // With document 2 active and its image visible the command now takes effect; the two earlier
  // runs said nothing.
  view.imageVisible = true;
  Run("mnuImageSelector");
  EXPECT_TRUE(view.selectorOn);
  Run("mnuImageSelector");
  EXPECT_FALSE(view.selectorOn);
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Image selection mode on", "Image selection mode off"}));
  // Document 2 appears twice, once for switching on and once for switching off; the runs without a
  // window or image cancelled nothing.
  EXPECT_EQ(keys.cancelled, (std::vector<int16_t>{2, 2}));
  // Just one view change is reported for the two toggles.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "Imaging.ImageViewChanged 2"), 1);
  fakes.neighbours.keys = nullptr;
}

}  // namespace
}  // namespace mainframe
