// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/underlyingcommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// Sends menu ids through the frame's dispatcher and checks which operation reaches a recording
// fake. The fixture links the fake before it shows the frame and fills the commands. Two ids lead
// to the edit mode and two to the change of a word.
struct FakeUnderlying final : FrameUnderlyingText {
  std::vector<std::string> log;
  void EditUnderlyingTextCommand() override { log.push_back("edit"); }
  void ChangeUnderlyingWordCommand() override { log.push_back("change"); }
};

class UnderlyingCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.underlying = &underlying;
    ShowFrame();
    FillUnderlyingCommands(*frame);
  }
  FakeUnderlying underlying;
};

TEST_F(UnderlyingCommandTest, TheMenuEntriesReachTheEditModeAndTheChangeOfAWord) {
  docs.activeDoc = 2;
  for (const auto& [id, op] : std::vector<std::pair<const char*, const char*>>{
           {"mnuEditUnderlyingText", "edit"},
           {"mnuEditUnderlyingTextPopup", "edit"},
           {"mnuEditReplaceWord", "change"},
           {"mnuRMBEditReplaceWord", "change"},
       }) {
    // Emptied for each id, so the exact comparison proves one call for each entry and no other.
    underlying.log.clear();
    frame->Dispatcher().HandleMenuItem(id, "", 0, false);
    EXPECT_EQ(underlying.log, std::vector<std::string>{op}) << id;
  }
}

}  // namespace
}  // namespace mainframe
