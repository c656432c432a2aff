// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/docpropscommands.h"

#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"

namespace mainframe {
namespace {

// Runs two menu commands against a fake properties port, which logs each dialog it opens in a list
// owned by the fixture. The picture flag stands in for a selected picture: it decides both what
// the port answers and whether a dialog is logged. A false answer makes the command show a message
// instead.
struct FakeDocProps final : testing::NullFrameDocProps {
  std::vector<std::string>& log;
  bool picture = false;
  explicit FakeDocProps(std::vector<std::string>& l) : log(l) {}
  void ShowFileProps() override { log.push_back("frmDocProps"); }
  bool ShowPictureProps() override {
    if (picture) log.push_back("frmPictureProps");
    return picture;
  }
};

class DocPropsCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.docProps = &props;
    ShowFrame();
    FillDocPropsCommands(*frame);
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  std::vector<std::string> shown;
  FakeDocProps props{shown};
};

TEST_F(DocPropsCommandTest, TheCommandsOpenTheirDialogsOrSayWhatIsMissing) {
  docs.activeDoc = 2;
  Run("mnuFileProps");
  EXPECT_EQ(shown, std::vector<std::string>{"frmDocProps"});
  Run("mnuPictureProps");
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "First select a single picture.");
  // The same command now gets a true answer, so it logs its dialog and the message count stays at
  // the one from the first try.
  props.picture = true;
  Run("mnuPictureProps");
  EXPECT_EQ(shown, (std::vector<std::string>{"frmDocProps", "frmPictureProps"}));
  EXPECT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

}  // namespace
}  // namespace mainframe
