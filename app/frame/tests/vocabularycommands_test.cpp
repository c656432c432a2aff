// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/vocabularycommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"
#include "app/modes/featurelocks.h"

namespace mainframe {
namespace {

// Runs vocabulary menu entries through the dispatcher and compares the calls that reach a
// recording fake, which is linked before the frame is shown. Ids of list entries are handed on
// whole, prefix included.
struct FakeVocabulary final : FrameVocabulary {
  std::vector<std::string> calls;
  void LoadListMenus() override { calls.push_back("menus"); }
  void ShowVocabularyLists() override { calls.push_back("frmVocabularyLists"); }
  void HighlightMenuClick(const std::string& id) override { calls.push_back("highlight " + id); }
  void SearchMenuClick(const std::string& id) override { calls.push_back("search " + id); }
};

class VocabularyCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.vocabulary = &vocabulary;
    ShowFrame();
    FillVocabularyCommands(*frame);
  }
  void TearDown() override {
    // The lock is a global that the test switches off, so it is put back here, even after a failed
    // check.
    app::FeatureLocks.VocabularyListsEnabled = true;
    FrameFixture::TearDown();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  FakeVocabulary vocabulary;
};

TEST_F(VocabularyCommandTest, TheDialogHonoursTheLockAndListEntriesPassTheirIds) {
  // Drops whatever the setup recorded.
  vocabulary.calls.clear();
  Run("mnuVocabularyLists");
  app::FeatureLocks.VocabularyListsEnabled = false;
  Run("mnuVocabularyLists");
  Run("VLHighlight_Homophone II");
  Run("VLSearch_Homophone II");
  // The dialog is asked for twice but appears once, because the second request meets the lock. The
  // highlight and search entries still run under it.
  const std::vector<std::string> want = {"frmVocabularyLists", "highlight VLHighlight_Homophone II",
                                         "search VLSearch_Homophone II"};
  EXPECT_EQ(vocabulary.calls, want);
}

}  // namespace
}  // namespace mainframe
