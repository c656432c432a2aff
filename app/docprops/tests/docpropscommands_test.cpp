// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/docpropscommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/docprops/tests/nullports.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "platform/forms/dialogscript.h"

namespace DocProps {
namespace {

using Cmd = app::CommandId;

// Each dialog shown, with the modal depth it saw.
class RecordingDocProps final : public NullFrameDocProps {
 public:
  explicit RecordingDocProps(std::vector<std::string>& log) : log_(log) {}
  void ShowFileProps() override { Saw("frmDocProps"); }
  // Answers false and logs nothing while picture is unset, which is the answer that sends the
  // picture command to its notice instead of a dialog.
  bool ShowPictureProps() override {
    if (picture) Saw("frmPictureProps");
    return picture;
  }
  void ShowFileJoin() override { Saw("frmFileJoin"); }
  void SavePageRange() override { Saw("frmSaveRange"); }
  bool picture = false;

 private:
  // The depth is read at the moment the dialog would show, so "frmDocProps 1" proves the command
  // had already gone modal, while a 0 means that it had not.
  void Saw(const std::string& form) {
    log_.push_back(form + " " + std::to_string(app::ModalDialogDepth()));
  }
  std::vector<std::string>& log_;
};

// The frame, prepared before each dialog.
class RecordingCommandFrame final : public NullDocPropsCommandFrame {
 public:
  explicit RecordingCommandFrame(std::vector<std::string>& log) : log_(log) {}
  void PrepareForCommand() override { log_.push_back("prepare"); }

 private:
  std::vector<std::string>& log_;
};

// Both recorders write into the one log, so a test checks the order of preparing and showing as
// well as the fact of each.
class DocPropsCommandsTest : public ::testing::Test {
 protected:
  DocPropsCommandsTest() {
    // A flag of the whole program, not of the fixture. The destructor puts it back to false so
    // that it does not leak into other tests.
    app::SpeakButtonsOn = true;
    AddDocPropsCommands(commands, docProps, frame);
  }
  ~DocPropsCommandsTest() override { app::SpeakButtonsOn = false; }

  void Run(Cmd id) {
    const app::CommandTarget* run = commands.Find(id);
    // ASSERT_NE leaves only this helper, not the test that called it. That is enough to keep the
    // null target from being called below.
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, 0, ""});
  }

  // Declared ahead of docProps and frame, which keep references to it. Members are built in this
  // order, so speech and dialogs must likewise precede commands.
  std::vector<std::string> log;
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingDocProps docProps{log};
  RecordingCommandFrame frame{log};
  zt::forms::DialogScript script;
};

// The dialogs open modally after the frame is prepared (a highlighter pen
// put down) and their confirmation; the page-range save opens its own and
// says nothing first.
TEST_F(DocPropsCommandsTest, EachCommandOpensItsDialog) {
  docProps.picture = true;
  const struct Case {
    Cmd id;
    std::string ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuFileProps, "frmDocProps 1", {"Showing file properties dialog"}},
      {Cmd::mnuPictureProps, "frmPictureProps 1", {"Showing Picture properties Dialog"}},
      {Cmd::mnuFileJoin, "frmFileJoin 1", {"Showing File Join Dialog"}},
      {Cmd::mnuSavePartial, "frmSaveRange 0", {}},
  };
  for (const Case& c : cases) {
    // Both records are compared whole, so what the case before left in them would fail this one.
    log.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(log, (std::vector<std::string>{"prepare", c.ran})) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
    EXPECT_EQ(app::ModalDialogDepth(), 0);
  }
  EXPECT_TRUE(script.Messages().empty());
}

// Without a single picture selected, a notice over the frame says what is
// missing.
TEST_F(DocPropsCommandsTest, PicturePropsSayWhatIsMissing) {
  Run(Cmd::mnuPictureProps);
  // The frame is prepared even when no dialog can follow.
  EXPECT_EQ(log, std::vector<std::string>{"prepare"});
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "First select a single picture.");
  EXPECT_EQ(script.Messages()[0].ownerName, "frmMDI");
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

TEST_F(DocPropsCommandsTest, FillsOnlyTheDocumentPropertiesCommands) {
  std::vector<std::string> filled;
  for (app::Procedure p : commands.Filled()) filled.push_back(p.Name());
  // Sorted so that the comparison does not hang on the order in which the registry lists its
  // commands.
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled, (std::vector<std::string>{"mnuFileJoin", "mnuFileProps", "mnuPictureProps",
                                              "mnuSavePartial"}));
}

}  // namespace
}  // namespace DocProps
