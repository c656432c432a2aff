// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/extractioncommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/extraction/tests/nullports.h"
#include "app/frameface/tests/commandtest.h"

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
    // The depth is read while the dialog is being shown, so "frmExtract 1" proves that the command
    // had entered the modal state before the call.
    log_.push_back(form + " " + std::to_string(app::ModalDialogDepth()));
  }
  // The same log the frame writes to, which is what makes the order between preparing and showing
  // visible.
  std::vector<std::string>& log_;
};

class PreparingFrame final : public NullExtractionCommandFrame {
 public:
  explicit PreparingFrame(std::vector<std::string>& log) : log_(log) {}
  void PrepareForCommand() override { log_.push_back("PrepareForCommand"); }

 private:
  std::vector<std::string>& log_;
};

class ExtractionCommandsTest : public app::testing::CommandTest {
 protected:
  // The constructor body runs after the members below are built, so the commands are given
  // finished objects.
  ExtractionCommandsTest() { AddExtractionCommands(commands, extraction, frame); }

  // The log comes from the base class and so exists before these two take a reference to it.
  RecordingExtraction extraction{log};
  PreparingFrame frame{log};
};

TEST_F(ExtractionCommandsTest, EachCommandOpensItsDialogModally) {
  const struct Case {
    Cmd id;
    // The expected log in order, preparation included; said holds what is spoken, which is nothing
    // for the two extract dialogs.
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
    // Empties what the previous command left behind, so each case is compared with its own
    // entries.
    Clear();
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
    // The depth must fall back to 0 once the dialog returns, or the next case would log 2.
    EXPECT_EQ(app::ModalDialogDepth(), 0);
  }
}

TEST_F(ExtractionCommandsTest, FillsOnlyExtractionsOwnCommands) {
  EXPECT_EQ(FilledNames(), (std::vector<std::string>{"mnuExtractAnnotations", "mnuExtractText",
                                                     "mnuStickyOptions"}));
}

}  // namespace
}  // namespace Extraction
