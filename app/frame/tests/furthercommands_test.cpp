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

namespace mainframe {
namespace {

class FurtherCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.scanModes = &scan;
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
  testing::FakeScanModes scan{fakes.log};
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
  struct Keys : FrameKeys {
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

TEST_F(FurtherCommandTest, TwoPageModeTogglesAndKeepsQuietWhenRefused) {
  Run("mnuTwoPageMode");
  EXPECT_TRUE(scan.twoPage);
  Run("mnuTwoPageMode");
  EXPECT_FALSE(scan.twoPage);
  scan.refuses = true;
  Run("mnuTwoPageMode");
  EXPECT_FALSE(scan.twoPage);
  EXPECT_EQ(speech.said,
            (std::vector<std::string>{"Two page scanning mode enabled", "Two page scanning mode disabled"}));
}

TEST_F(FurtherCommandTest, DoubleSidedScanningOnAFeederSwitchScannerOnlyTurnsOff) {
  struct Case {
    bool feederSwitch, suppressCheck, duplexBefore;
    bool duplexAfter, message;
    const char* said;  // null: nothing
  } cases[] = {
      {false, false, false, true, false, "Double Sided Original mode enabled"},
      {false, false, true, false, false, "Double Sided Original mode disabled"},
      {true, false, false, false, true, nullptr},
      {true, false, true, false, false, "Double Sided Original mode disabled"},
      {true, true, false, true, false, "Double Sided Original mode enabled"},
  };
  for (const Case& c : cases) {
    scan.feederSwitch = c.feederSwitch;
    scan.duplex = c.duplexBefore;
    varModule::SaveRegistrySetting(varModule::SettingsKey("User"), "SuppressHP8200Check",
                                   c.suppressCheck ? "True" : "False");
    ran.clear();
    speech.said.clear();
    const std::size_t shown = script.Messages().size();
    if (c.message) script.AnswerMessage(1);
    Run("mnuDuplex");
    const std::string at = std::to_string(&c - cases);
    EXPECT_EQ(scan.duplex, c.duplexAfter) << at;
    ASSERT_EQ(script.Messages().size(), shown + (c.message ? 1 : 0)) << at;
    if (c.message) {
      std::string text = script.Messages().back().text;  // wrapped for the box
      std::replace(text.begin(), text.end(), '\r', ' ');
      EXPECT_EQ(text,
                "For this model scanner, use the switch on the document feeder to select Double "
                "Sided or Single Sided scanning.");
      EXPECT_TRUE(Scanning().empty()) << at;
    } else {
      // The scanner dialog setting is applied again after every switch.
      ASSERT_FALSE(Scanning().empty()) << at;
      EXPECT_EQ(Scanning().back(), "captureModule.ShowScannerTWAINUI") << at;
    }
    EXPECT_EQ(speech.said, c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << at;
  }
}

TEST_F(FurtherCommandTest, WithoutScanningTheSwitchesDoNothing) {
  fakes.neighbours.scanModes = nullptr;
  Run("mnuTwoPageMode");
  Run("mnuDuplex");
  EXPECT_TRUE(speech.said.empty());
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace mainframe
