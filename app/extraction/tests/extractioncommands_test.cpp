// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/extractioncommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/extraction/tests/nullports.h"
#include "app/frameface/commandregistry.h"

namespace Extraction {
namespace {

using Cmd = app::CommandId;

// Each dialog shown, with the modal depth it saw; the frame's preparing
// in the same log.
class RecordingExtraction final : public NullFrameExtraction {
 public:
  explicit RecordingExtraction(std::vector<std::string>& log) : log_(log) {}
  void ShowExtract() override { Saw("frmExtract"); }
  void ShowExtractText() override { Saw("frmExtractText"); }
  void ShowNoteOptions() override { Saw("frmStickyOptions"); }

 private:
  void Saw(const std::string& form) {
    log_.push_back(form + " " + std::to_string(app::ModalDialogDepth()));
  }
  std::vector<std::string>& log_;
};

class PreparingFrame final : public NullExtractionCommandFrame {
 public:
  explicit PreparingFrame(std::vector<std::string>& log) : log_(log) {}
  void PrepareForCommand() override { log_.push_back("PrepareForCommand"); }

 private:
  std::vector<std::string>& log_;
};

class ExtractionCommandsTest : public ::testing::Test {
 protected:
  ExtractionCommandsTest() {
    app::SpeakButtonsOn = true;
    AddExtractionCommands(commands, extraction, frame);
  }
  ~ExtractionCommandsTest() override { app::SpeakButtonsOn = false; }

  void Run(Cmd id) {
    const app::CommandTarget* run = commands.Find(id);
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, 0, ""});
  }

  std::vector<std::string> log;
  app::CommandRegistry commands;
  RecordingExtraction extraction{log};
  PreparingFrame frame{log};
  app::testing::SpeechRecorder speech;
};

TEST_F(ExtractionCommandsTest, EachCommandOpensItsDialogModally) {
  const struct Case {
    Cmd id;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuExtractAnnotations, {"frmExtract 1"}, {}},
      {Cmd::mnuExtractText, {"frmExtractText 1"}, {}},
      // The note options prepare the page first and say what they do.
      {Cmd::mnuStickyOptions,
       {"PrepareForCommand", "frmStickyOptions 1"},
       {"Showing note options dialog"}},
  };
  for (const Case& c : cases) {
    log.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
    EXPECT_EQ(app::ModalDialogDepth(), 0);
  }
}

TEST_F(ExtractionCommandsTest, FillsOnlyExtractionsOwnCommands) {
  std::vector<std::string> filled;
  for (app::Procedure p : commands.Filled()) filled.push_back(p.Name());
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled, (std::vector<std::string>{"mnuExtractAnnotations", "mnuExtractText",
                                              "mnuStickyOptions"}));
}

}  // namespace
}  // namespace Extraction
