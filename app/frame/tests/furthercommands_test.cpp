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

class FurtherCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    app::SpeakButtonsOn = true;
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

TEST_F(FurtherCommandTest, WordSpacingWidensOrNarrowsTheActiveText) {
  Run("mnuIncreaseWordSpacing");
  Run("mnuDecreaseWordSpacing");
  std::vector<std::string> spacing;
  for (const std::string& line : ran)
    if (line.rfind("TextBoxModule.", 0) == 0) spacing.push_back(line);
  EXPECT_EQ(spacing, (std::vector<std::string>{"TextBoxModule.IncreaseWordSpacing",
                                           "TextBoxModule.DecreaseWordSpacing"}));
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Increasing word spacing", "Deecreasing word spacing"}));
}

TEST_F(FurtherCommandTest, HypertextTagsFromTheAnswers) {
  struct Case {
    std::vector<std::optional<std::string>> answers;
    const char* marked;  // null: nothing
  } cases[] = {
      {{"2050"}, "htag 268437506 link"},  // file 2, tag 2
      {{"0"}, "htag 268435456 link"},
      {{"-1", "5", "1023"}, "htag 268441599 destination"},
      {{"-1", "5", "7"}, "htag 268440583 link"},
      {{"1048576"}, nullptr},
      {{"twelve"}, nullptr},
      {{""}, nullptr},
      {{std::nullopt}, nullptr},
      {{"-1", "0"}, nullptr},
      {{"-1", "1024"}, nullptr},
      {{"-1", "5", "1024"}, nullptr},
      {{"-1", "5", std::nullopt}, nullptr},
  };
  docs.activeDoc = 1;
  for (const Case& c : cases) {
    for (const auto& a : c.answers) script.AnswerInput(a);
    ran.clear();
    Run("mnuHyperlink");
    std::vector<std::string> marked;
    for (const std::string& line : ran)
      if (line.rfind("htag ", 0) == 0) marked.push_back(line);
    EXPECT_EQ(marked, c.marked ? std::vector<std::string>{c.marked} : std::vector<std::string>{})
        << (c.answers[0] ? *c.answers[0] : "cancel");
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(FurtherCommandTest, TheImageSelectorTogglesOnAShownPage) {
  struct Keys : testing::NullFrameKeys {
    bool HighlighterOn() override { return true; }
    void CancelHighlighter(int16_t doc) override { cancelled.push_back(doc); }
    std::vector<int16_t> cancelled;
  } keys;
  fakes.neighbours.keys = &keys;
  testing::FakeView& view = fakes.view;
  Run("mnuImageSelector");  // no window
  docs.activeDoc = 2;
  Run("mnuImageSelector");  // a text page
  EXPECT_TRUE(speech.said.empty());
  view.imageVisible = true;
  Run("mnuImageSelector");
  EXPECT_TRUE(view.selectorOn);
  Run("mnuImageSelector");
  EXPECT_FALSE(view.selectorOn);
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Image selection mode on", "Image selection mode off"}));
  EXPECT_EQ(keys.cancelled, (std::vector<int16_t>{2, 2}));
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "Imaging.ImageViewChanged 2"), 1);
  fakes.neighbours.keys = nullptr;
}

}  // namespace
}  // namespace mainframe
