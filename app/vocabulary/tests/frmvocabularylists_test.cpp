// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularylists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/core/application.h"
#include "app/vocabulary/listdialogs.h"
#include "app/vocabulary/tests/vocabularyfakes.h"
#include "app/vocabulary/vocabularylists.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/listview.h"
#include "platform/forms/runtime.h"

namespace Vocabulary {
namespace {

using namespace testing;

// Plays the list editor and the new-list wizard without showing a dialog. It notes which engine
// list and caption it was given, changes that list and the options as a user would, and returns
// what the test has set beforehand.
class FakeEditing final : public ListEditing {
 public:
  bool EditList(const std::string& lst, const std::string& caption, VocabularyListInfo& options,
                bool& entriesChanged) override {
    edited = lst + "|" + caption;
    // With no word to add, the call is an editor closed without changes: options and
    // entriesChanged stay as the caller passed them.
    if (addWord.empty()) return ok;
    engine->AddListEntry(lst, addWord, "", "", 0);
    entriesChanged = true;
    // 15 is 1 + 2 + 4 + 8, every use at once, so that options wrongly applied later would show in
    // the record.
    options.SetFlags(15);
    return ok;
  }
  std::string RunWizard(const std::string& lst, const std::string& caption, VocabularyListInfo& options) override {
    wizard = lst + "|" + caption;
    engine->AddListEntry(lst, "new", "", "", 0);
    // Flag 4 is the Highlight menu alone; with colour 10 the record is expected to end in "4 g".
    options.SetFlags(4);
    options.clr = 10;
    return savePath;
  }
  // Must be set before a call that adds a word, as it is used without a check; SetUp points it at
  // the engine the lists use.
  FORESELLibCtl::Predictor* engine = nullptr;
  bool ok = true;
  std::string addWord, edited, wizard, savePath;
};

// Tests of the lists dialog on real files in a temporary user folder. Both "Animals" and "Plants"
// lie there but only "Animals" is registered, so the dialog has one list in use and one it can
// find only by looking in the folder.
class ListsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::SetReporter([](bool, std::string_view) {});
    user = zt::testing::MakeTempDir("user");
    frame.folders.userSettings = user;
    frame.folders.userFolder = zt::testing::MakeTempDir("docs");
    editing.engine = &engine.engine;
    WriteList(user + "/Animals.zwl", {{"cat", ""}});
    WriteList(user + "/Plants.zwl", {{"fern", ""}});
    // The flags 6 are Find menu 2 + Highlight menu 4. The lists are loaded from this record before
    // a dialog exists, as they are when the program runs.
    store.values = {{"VocabularyListCount", "1"}, {"VocabularyList1", user + "/Animals.zwl 6 g"}};
    lists.VLLoadLists(false);
  }
  void TearDown() override { zt::SetReporter(nullptr); }
  // A second call stands for opening the dialog again: it reads the state afresh, and the former
  // dialog is destroyed once the new one is made.
  void Open() {
    dialog = std::make_unique<frmVocabularyLists>(lists, editing);
    dialog->Load();
  }
  // Rows count from 1, so 0 can mean that the name is not shown. The comparison is exact in case.
  // Look the row up again after a change to the lists, which may move it.
  int Row(const std::string& name) {
    for (int i = 1; i <= dialog->vocabLists().ListCount(); ++i) {
      if (dialog->vocabLists().ItemText(i) == name) return i;
    }
    return 0;
  }
  std::string user;
  MemoryRegistry store;
  RealEngine engine;
  RecordingMenus menus;
  RecordingFrame frame;
  NullVocabularyDocuments docs;
  VocabularyLists lists{VocabularyPorts{&store, &engine, &menus, &frame, &docs, &frame, &frame, &frame, &frame, &frame, &docs}};
  FakeEditing editing;
  std::unique_ptr<frmVocabularyLists> dialog;
};

TEST_F(ListsDialogTest, ShowsLoadedAndUnregisteredListsAndAppliesChecks) {
  Open();
  ASSERT_EQ(dialog->vocabLists().ListCount(), 2);
  EXPECT_TRUE(dialog->vocabLists().Checked(Row("Animals")));
  EXPECT_FALSE(dialog->vocabLists().Checked(Row("Plants")));
  EXPECT_FALSE(dialog->ApplyButton().Enabled());
  // A click is played in two steps, the box first and then the handler, so that ItemCheck finds
  // the new state.
  dialog->vocabLists().SetChecked(Row("Plants"), true);
  dialog->ItemCheck(Row("Plants"));
  dialog->vocabLists().SetChecked(Row("Animals"), false);
  dialog->ItemCheck(Row("Animals"));
  EXPECT_TRUE(dialog->ApplyButton().Enabled());
  dialog->ApplyButtonClick();
  EXPECT_FALSE(dialog->ApplyButton().Enabled());
  // "Plants" had no record, so its tick gives it flag 1, prediction, and no colour letter. It
  // takes number 1 because "Animals" is no longer in use and the records are numbered without
  // gaps.
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Plants.zwl 1");
  EXPECT_EQ(store.values["VocabularyListCount"], "1");
  ASSERT_EQ(lists.LoadedLists().size(), 1u);
  EXPECT_EQ(lists.LoadedLists()[0].name, "Plants");
  EXPECT_TRUE(menus.entries.empty());  // Animals' entries went with it
}

TEST_F(ListsDialogTest, StatusBarLiesAlongTheBottomAtEverySize) {
  Open();
  EXPECT_EQ(StatusBarOffTheBottom(*dialog, "StatusBar1", {{5370, 4020}, {7200, 5400}, {4600, 3400}}), "");
}

TEST_F(ListsDialogTest, EmptyFolderDisablesOptionsAndDelete) {
  std::filesystem::remove(user + "/Animals.zwl");
  std::filesystem::remove(user + "/Plants.zwl");
  // Removing the files is not enough: "Animals" is still loaded from SetUp and the dialog shows
  // loaded lists too.
  lists.DropAll();
  Open();
  EXPECT_EQ(dialog->vocabLists().ListCount(), 0);
  EXPECT_FALSE(dialog->editButton().Enabled());
  EXPECT_FALSE(dialog->DeleteButton().Enabled());
}

TEST_F(ListsDialogTest, DeleteRemovesFileAndRecordTogether) {
  Open();
  dialog->vocabLists().SelectItem(Row("Animals"));
  // The answers are message box results: 7 is No and must leave the file, 6 is Yes.
  frame.answers = {7};
  dialog->deleteSelectedList();
  EXPECT_EQ(frame.messages.back(), "Are you sure you want to delete \"Animals\"?");
  EXPECT_TRUE(Exists(user + "/Animals.zwl"));
  frame.answers = {6};
  dialog->deleteSelectedList();
  EXPECT_FALSE(Exists(user + "/Animals.zwl"));
  EXPECT_FALSE(store.Has("VocabularyList1"));
  EXPECT_TRUE(dialog->ListFilesChanged());
  EXPECT_EQ(dialog->vocabLists().ListCount(), 1);

  // A refused delete keeps both.
  dialog->vocabLists().SelectItem(Row("Plants"));
  // "Plants" has no record so far; one is written by hand so that the refused delete has a record
  // to keep.
  store.values["VocabularyList2"] = user + "/Plants.zwl 1";
  store.values["VocabularyListCount"] = "2";
  frame.answers = {6};
  zt::testing::WithoutWriteAccess(user, [&] { dialog->deleteSelectedList(); });
  // Root may delete in a folder without write permission, so the refusal can be checked only for
  // other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(frame.messages.back(), "\"Plants\" is read only.");
    EXPECT_TRUE(Exists(user + "/Plants.zwl"));
    EXPECT_TRUE(store.Has("VocabularyList2"));
  }
}

TEST_F(ListsDialogTest, RenameChecksNamesAndMovesFileAndRecord) {
  Open();
  const int row = Row("Animals");
  // "plants" collides with "Plants" because names are compared without regard to case, and a slash
  // as in "../Animals" would lead the file out of the user folder.
  struct Case {
    const char* text;
    const char* message;
  } refused[] = {
      {"", "You must provide a list name."},
      {"plants", "There already is a list named \"plants.\""},
      {"../Animals", "List names cannot contain any of the following characters: /\\:*?\"<>|"},
      {"a:b", "List names cannot contain any of the following characters: /\\:*?\"<>|"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(dialog->AfterLabelEdit(row, c.text));
    EXPECT_EQ(frame.messages.back(), c.message);
  }
  EXPECT_TRUE(Exists(user + "/Animals.zwl"));
  // Only the case differs: not a duplicate of itself.
  EXPECT_TRUE(dialog->AfterLabelEdit(row, "ANIMALS"));
  EXPECT_TRUE(Exists(user + "/ANIMALS.zwl"));
  // The path in the record changes; the flags and the colour letter behind it must survive.
  EXPECT_EQ(store.values["VocabularyList1"], user + "/ANIMALS.zwl 6 g");
  EXPECT_TRUE(dialog->ListFilesChanged());
  // A short name cannot touch the extension.
  dialog->vocabLists().SetItemText(row, "ANIMALS");
  // The name "w" also occurs in the extension: replacing it throughout "w.zwl" by "words" would
  // give "words.zwordsl".
  WriteList(user + "/w.zwl", {{"x", ""}});
  dialog->CancelButtonClick();
  Open();
  EXPECT_EQ(lists.LoadedLists()[0].name, "ANIMALS");  // Cancel kept the rename
  EXPECT_TRUE(dialog->AfterLabelEdit(Row("w"), "words"));
  EXPECT_TRUE(Exists(user + "/words.zwl"));
}

TEST_F(ListsDialogTest, ImportAsksBeforeReplacingAndRefusesUnreadableFiles) {
  Open();
  const std::string docs = frame.folders.userFolder;
  WriteList(docs + "/Animals.zwl", {{"lion", ""}});
  frame.chosenFile = docs + "/Animals.zwl";
  frame.answers = {7};
  dialog->ImportButtonClick();
  EXPECT_EQ(frame.messages.back(), "There is already a list called \"Animals\". Do you want to replace it?");
  // A separate engine reads the file from disk, so the checks see what was written and not what
  // the lists still hold in memory.
  FORESELLibCtl::Predictor probe;
  probe.LoadList("a", user + "/Animals.zwl", 0);
  EXPECT_EQ(probe.IsInList("a", "cat"), 1);
  frame.answers = {6};
  dialog->ImportButtonClick();
  probe.LoadList("a", user + "/Animals.zwl", 0);
  EXPECT_EQ(probe.IsInList("a", "lion"), 1);
  EXPECT_TRUE(dialog->ListFilesChanged());

  zt::testing::WriteFile(docs + "/Plants.zwl", "not a list at all");
  frame.chosenFile = docs + "/Plants.zwl";
  dialog->ImportButtonClick();
  // Only the beginning is compared, as the reason for the failure follows it.
  EXPECT_EQ(frame.messages.back().rfind("The vocabulary list \"Plants\" cannot be read: ", 0), 0u);
  // The old file must still be whole: an import has to find the new file readable before it
  // replaces anything.
  probe.LoadList("p", user + "/Plants.zwl", 0);
  EXPECT_EQ(probe.IsInList("p", "fern"), 1);

  // Onto itself: nothing happens, nothing is lost.
  frame.chosenFile = user + "/Plants.zwl";
  const std::size_t shown = frame.messages.size();
  dialog->ImportButtonClick();
  EXPECT_EQ(frame.messages.size(), shown);
  // Copying a file onto itself could empty it; the list still loads.
  EXPECT_EQ(probe.LoadList("p", user + "/Plants.zwl", 0), 1);

  WriteList(docs + "/Birds.zwl", {{"owl", ""}});
  frame.chosenFile = docs + "/Birds.zwl";
  dialog->ImportButtonClick();
  EXPECT_TRUE(Exists(user + "/Birds.zwl"));
  EXPECT_NE(Row("Birds"), 0);
  EXPECT_TRUE(dialog->vocabLists().Checked(Row("Birds")));
}

TEST_F(ListsDialogTest, NewListGoesThroughTheWizardAndOptionsThroughTheEditor) {
  Open();
  editing.savePath = user + "/Birds.zwl";
  dialog->newButtonClick();
  // The first free list name serves both as the engine's name for the new list and as the caption.
  EXPECT_EQ(editing.wizard, "New Vocabulary List|New Vocabulary List");
  // The working list is dropped after the wizard; from then on the list goes by the name of its
  // saved file, "Birds".
  EXPECT_EQ(engine.engine.IsListLoaded("New Vocabulary List"), 0);
  ASSERT_NE(Row("Birds"), 0);
  dialog->OKButtonClick();
  EXPECT_EQ(store.values["VocabularyList2"], user + "/Birds.zwl 4 g");
  EXPECT_EQ(engine.engine.IsInList("Birds", "new"), 1);

  // Editing a list in use goes through "tmp/" and reloads at Cancel.
  Open();
  dialog->vocabLists().SelectItem(Row("Animals"));
  editing.addWord = "lion";
  dialog->editButtonClick();
  // The slash keeps the working name apart from real lists, as a list name with a slash is
  // refused.
  EXPECT_EQ(editing.edited, "tmp/Animals|Animals");
  EXPECT_EQ(engine.engine.IsListLoaded("tmp/Animals"), 0);
  EXPECT_TRUE(dialog->ListFilesChanged());
  EXPECT_TRUE(dialog->ApplyButton().Enabled());
  dialog->CancelButtonClick();
  // The new word outlives Cancel but the flags 15 set by the editor do not: entries are kept when
  // the editor closes, options only with OK or Apply.
  EXPECT_EQ(engine.engine.IsInList("Animals", "lion"), 1);
  EXPECT_EQ(store.values["VocabularyList1"], user + "/Animals.zwl 6 g");  // options not applied
}

// The command's dialog is modal; a prediction window shown steps aside
// while it is open and comes back with prediction started afresh.
TEST_F(ListsDialogTest, TheCommandsDialogPutsAShownPredictionWindowAsideWhileOpen) {
  ListDialogs dialogs(lists);
  for (const bool predicting : {false, true}) {
    SCOPED_TRACE(predicting ? "predicting" : "not predicting");
    frame.predicting = predicting;
    frame.said.clear();
    engine.contextsCleared = 0;
    zt::forms::DialogScript script;
    // The script runs while the dialog is open and writes into the same record as the frame, so
    // one comparison proves the order: hidden, dialog, shown.
    script.OnModal([&](zt::forms::Form& form) {
      EXPECT_NE(dynamic_cast<frmVocabularyLists*>(&form), nullptr);
      frame.said.push_back("dialog, modal " + std::to_string(app::ModalDialogDepth()));
    });
    dialogs.ShowLists();
    EXPECT_EQ(app::ModalDialogDepth(), 0);
    std::vector<std::string> expected = {"dialog, modal 1"};
    if (predicting) {
      expected.insert(expected.begin(), "prediction hidden");
      expected.push_back("prediction shown");
    }
    EXPECT_EQ(frame.said, expected);
    EXPECT_EQ(engine.contextsCleared, predicting ? 1 : 0);
    EXPECT_EQ(script.ModalForms().size(), 1u);
  }
}

}  // namespace
}  // namespace Vocabulary
