// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/vocabularycommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/modes/featurelocks.h"
#include "app/vocabulary/tests/nullports.h"

namespace Vocabulary {
namespace {

// Runs the vocabulary commands and checks which calls reach the vocabulary side. The recorder
// writes into a log it holds by reference, here the fixture's, so a single comparison shows what
// was called, with which id and in what order.
class RecordingVocabulary final : public testing::NullFrameVocabulary {
 public:
  explicit RecordingVocabulary(std::vector<std::string>& log) : log_(log) {}
  void ShowVocabularyLists() override { log_.push_back("frmVocabularyLists"); }
  void HighlightMenuClick(const std::string& id) override { log_.push_back("highlight " + id); }
  void SearchMenuClick(const std::string& id) override { log_.push_back("search " + id); }

 private:
  std::vector<std::string>& log_;
};

// Members are built before the constructor's body runs, so vocabulary is ready when the commands
// are bound to it. The lock is shared by the whole program, so the destructor turns it on again
// for the tests that follow.
class VocabularyCommandsTest : public app::testing::CommandTest {
 protected:
  VocabularyCommandsTest() { AddVocabularyCommands(commands, vocabulary); }
  ~VocabularyCommandsTest() override { app::FeatureLocks.VocabularyListsEnabled = true; }

  RecordingVocabulary vocabulary{log};
};

TEST_F(VocabularyCommandsTest, TheDialogHonoursTheLockAndListEntriesPassTheirIds) {
  Run(app::CommandId::mnuVocabularyLists);
  app::FeatureLocks.VocabularyListsEnabled = false;
  Run(app::CommandId::mnuVocabularyLists);
  // The entry's id comes in the call's text, else in its id.
  Run(app::RunTimeCommand::kVocabularyHighlight, {"VLHighlight_Homophone II", "", 0, 0, ""});
  Run(app::RunTimeCommand::kVocabularySearch,
      {"VLSearch_Homophone II", "", 0, 0, "VLSearch_Homophone II"});
  // Four commands ran but three entries are expected: the second request for the dialog came while
  // the lock was off and left no trace.
  EXPECT_EQ(log,
            (std::vector<std::string>{"frmVocabularyLists", "highlight VLHighlight_Homophone II",
                                      "search VLSearch_Homophone II"}));
  EXPECT_TRUE(speech.said.empty());
}

}  // namespace
}  // namespace Vocabulary
