// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/extractcommands.h"

#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// Runs the extraction menu commands against a fake port and checks which dialogs they open and how
// deep in modal dialogs the program is meanwhile. The fake's Show methods go through Saw, which
// notes the form and the current depth, so a depth of 1 inside a dialog can be told from the 0
// expected afterwards.
struct FakeExtraction final : FrameExtraction {
  std::vector<std::string> shown;
  int depth = 0;  // the modal depth seen inside
  void ShowExtract() override { Saw("frmExtract"); }
  void ShowExtractText() override { Saw("frmExtractText"); }
  void ShowNoteOptions() override { Saw("frmStickyOptions"); }
  void ShowHighlightOptions(int16_t flavor) override { Saw("frmExtract " + std::to_string(flavor)); }
  bool ExtractionRunning(bool) override { return false; }
  void Saw(const std::string& form) {
    shown.push_back(form);
    depth = app::ModalDialogDepth();
  }
};

class ExtractCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.extraction = &extraction;
    ShowFrame();
    FillExtractionCommands(*frame);
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  FakeExtraction extraction;
};

TEST_F(ExtractCommandTest, EachCommandOpensItsDialogModally) {
  docs.activeDoc = 2;
  Run("mnuExtractAnnotations");
  // Saw overwrites depth on each call, so the value for the first dialog has to be read before the
  // next command runs.
  EXPECT_EQ(extraction.depth, 1);
  Run("mnuExtractText");
  Run("mnuStickyOptions");
  EXPECT_EQ(extraction.shown, (std::vector<std::string>{"frmExtract", "frmExtractText", "frmStickyOptions"}));
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  EXPECT_TRUE(script.Messages().empty());  // none says "not available yet"
}

}  // namespace
}  // namespace mainframe
