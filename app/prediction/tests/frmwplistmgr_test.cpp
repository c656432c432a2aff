// Zandrel Tessaly - GPL-3.0-or-later
// The prediction list manager on working copies: the merged word list,
// deleting, reloading and importing, exporting, OK and Cancel.
#include "app/prediction/frmwplistmgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/prediction/tests/predictionfakes.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/testing/testroots.h"

namespace WPModule {
namespace {

using FORESELLibCtl::Predictor;

// Fixture on real files under a temporary root. The starter list in the common folder holds three
// words, and the dialog edits copies of the lists that the module uses.
struct ListManager : ::testing::Test {
  ListManager() {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    // The user and temporary folders carry no closing slash but the common one does; the paths
    // joined below depend on this.
    frame.folders.userFolder = roots.Base() + "/user";
    frame.folders.commonFilesFolder = roots.Base() + "/common/";
    frame.folders.tempFolder = roots.Base() + "/temp";
    for (const char* f : {"/user", "/common", "/temp"})
      std::filesystem::create_directories(roots.Base() + f);
    Save({{"the", 5}, {"cat", 3}, {"dog", 2}},
         frame.folders.commonFilesFolder + "PredictionEnglish.zwp");
  }
  ~ListManager() override { zt::SetReporter(nullptr); }

  // SaveDatabase returns 1 on success. ASSERT_EQ leaves the function when it fails, which works
  // only in a function returning void.
  static void Save(const std::vector<std::pair<std::string, int>>& words, const std::string& path) {
    Predictor p;
    for (const auto& [w, f] : words) p.AddWord(w, f);
    ASSERT_EQ(p.SaveDatabase(path), 1);
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (int i = 0; i < dialog->wordsListBox().ListCount(); ++i)
      out.push_back(dialog->wordsListBox().List(i));
    return out;
  }
  // Each call builds a new dialog on the same module and drops the former one, so a test can open
  // it again and see what was kept.
  void Open() {
    dialog = std::make_unique<frmWPListMgr>(module, nulls.Fill({.documents = &docs, .frame = &frame, .status = &frame,
                                                                .boxes = &frame, .settings = &frame, .files = &frame}));
    dialog->Load();
  }
  // The raw text of the user's database, to tell what is on disk from what the predictor holds in
  // memory.
  std::string UserFile() {
    return zt::testing::ReadFile(frame.folders.userFolder + "/Foresel.zwp");
  }

  zt::testing::ScopedRoots roots;
  testing::FakeDocuments docs;
  testing::FakeFrame frame;
  // Stands before the module, whose ports point into it for everything the fakes do not cover.
  testing::NullPredictionPorts nulls;
  WordPrediction module{nulls.Fill({.documents = &docs, .frame = &frame, .status = &frame,
                                    .boxes = &frame, .settings = &frame, .files = &frame})};
  // Declared last and so destroyed first, while the module it works on still exists.
  std::unique_ptr<frmWPListMgr> dialog;
};

// The list merges the starter words with the day list in WordPredictor2. "The" falls together with
// "the", and "crossing", learnt only as the second word of a pair, is still listed.
TEST_F(ListManager, EveryWordIsListedOnceAndCounted) {
  module.WordPredictor2().LearnWord("The");
  module.WordPredictor2().LearnWord("zebra");
  module.WordPredictor2().LearnPair("zebra", "crossing");
  Open();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"cat", "crossing", "dog", "the", "zebra"}));
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "5 words.");
  EXPECT_FALSE(dialog->DeleteButton().Enabled());
  // Without medium and large lists the size options are hidden.
  EXPECT_FALSE(dialog->listSize(0).Visible());
  // The button moves up 360 for each hidden size option: three hidden give 1080.
  EXPECT_EQ(dialog->FactoryInitButton().Top(), 2160 - 1080);
  dialog->DeleteAllButton().SetValue(true);
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "0 words.");
}

// The words are sorted, so "zebra" is row 3, the last. It was learnt only in the day list, so the
// user's file must come through OK unchanged.
TEST_F(ListManager, DeletingADayListWordRewritesOnlyTheDayList) {
  module.WordPredictor2().LearnWord("zebra");
  Open();
  // Read after opening, so that only what the deletion and OK do can make a difference.
  const std::string before = UserFile();
  auto& list = dialog->wordsListBox();
  list.SetSelected(3, true);  // zebra
  EXPECT_TRUE(dialog->DeleteButton().Enabled());
  dialog->DeleteButton().SetValue(true);
  EXPECT_TRUE(dialog->DayListChanged());
  EXPECT_FALSE(dialog->LifeListChanged());
  EXPECT_EQ(list.ListIndex(), 2);  // the entry now last
  EXPECT_TRUE(list.Selected(2));
  dialog->OKButton().SetValue(true);
  EXPECT_EQ(UserFile(), before);
  EXPECT_EQ(module.WordPredictor2().WordFrequency("zebra"), 0);
}

TEST_F(ListManager, OKWithoutChangesWritesNothingAndCancelKeepsEverything) {
  Open();
  // The time stamp shows even a rewrite with the same content, which comparing the text would
  // miss.
  const auto stamp = std::filesystem::last_write_time(frame.folders.userFolder + "/Foresel.zwp");
  dialog->OKButton().SetValue(true);
  EXPECT_EQ(std::filesystem::last_write_time(frame.folders.userFolder + "/Foresel.zwp"), stamp);
  EXPECT_TRUE(frame.status.empty() || frame.status.back() != "Saving Word Prediction list...");
  Open();
  dialog->wordsListBox().SetSelected(0, true);
  dialog->DeleteButton().SetValue(true);
  dialog->CancelButton().SetValue(true);
  // The deletion touched only the dialog's copy, so after Cancel both the predictor and the file
  // still have "cat".
  EXPECT_EQ(module.WordPredictor().WordFrequency("cat"), 3);
  EXPECT_NE(UserFile().find("\tcat"), std::string::npos);
}

TEST_F(ListManager, ExportWritesTheEditedCopyAndOKTheDatabase) {
  Open();
  dialog->wordsListBox().SetSelected(1, true);  // dog
  dialog->DeleteButton().SetValue(true);
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "2 words.");
  const std::string exported = roots.Base() + "/exported.zwp";
  // The fake file dialog hands out this name at the next request.
  frame.files = {exported};
  dialog->ExportButton().SetValue(true);
  EXPECT_EQ(frame.filters.back(), "Word Prediction File (.zwp)|*.zwp");
  // The export is read back by a separate predictor, so the check does not lean on the lists the
  // dialog edits.
  Predictor p;
  ASSERT_EQ(p.LoadDatabase(exported), 1);
  EXPECT_EQ(p.WordFrequency("dog"), 0);
  EXPECT_NE(UserFile().find("\tdog"), std::string::npos);  // until OK
  dialog->OKButton().SetValue(true);
  EXPECT_EQ(UserFile().find("\tdog"), std::string::npos);
  EXPECT_EQ(module.WordPredictor().WordFrequency("dog"), 0);
}

// Tries a file that cannot be read, then a good one refused with No, then the same one accepted;
// only the last may change the list.
TEST_F(ListManager, ImportReplacesTheListsAndAFileThatCannotBeReadChangesNothing) {
  const std::string good = roots.Base() + "/good.zwp";
  Save({{"imported", 1}}, good);
  const std::string bad = roots.Base() + "/bad.zwp";
  zt::testing::WriteFile(bad, "not a database");
  Open();
  frame.files = {bad};
  frame.answers = {zt::mb::kAnswerYes};
  dialog->ImportButton().SetValue(true);
  EXPECT_EQ(
      frame.messages.back(),
      "Can't open Word Prediction list. Please see your System Administrator for assistance.");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"cat", "dog", "the"}));
  EXPECT_FALSE(dialog->LifeListChanged());
  frame.files = {good};
  frame.answers = {zt::mb::kAnswerNo};
  dialog->ImportButton().SetValue(true);
  EXPECT_EQ(Listed().size(), 3u);
  // Assigning replaces the whole queue, so a name or answer left over from the step before cannot
  // slip into this one.
  frame.files = {good};
  frame.answers = {zt::mb::kAnswerYes};
  dialog->ImportButton().SetValue(true);
  EXPECT_EQ(Listed(), std::vector<std::string>{"imported"});
  EXPECT_EQ(dialog->wordCountLabel().Caption(), "1 word.");
  dialog->OKButton().SetValue(true);
  EXPECT_EQ(module.WordPredictor().WordFrequency("imported"), 1);
  // "cat" is gone after OK: an import takes the place of the old list and is not merged with it.
  EXPECT_EQ(module.WordPredictor().WordFrequency("cat"), 0);
}

TEST_F(ListManager, ReloadTakesTheChosenStarterList) {
  // The medium list must be there before the dialog opens, because its presence makes option 1
  // visible.
  Save({{"medium", 1}}, frame.folders.commonFilesFolder + "PredictionEnglishMedium.zwp");
  Open();
  EXPECT_TRUE(dialog->listSize(1).Visible());
  EXPECT_FALSE(dialog->listSize(2).Visible());
  // Only the large list's option is hidden now, so the button moves up by one step of 360.
  EXPECT_EQ(dialog->FactoryInitButton().Top(), 2160 - 360);
  dialog->listSize(1).SetValue(true);
  frame.answers = {zt::mb::kAnswerYes};
  dialog->FactoryInitButton().SetValue(true);
  EXPECT_EQ(Listed(), std::vector<std::string>{"medium"});
  dialog->HelpButton().SetValue(true);
  EXPECT_EQ(frame.topics.back(), "dboxes/tools_menu/db_edit_wp_dict");
}

}  // namespace
}  // namespace WPModule
